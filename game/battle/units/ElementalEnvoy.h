#pragma once
#include "game/battle/AnimHeroBase.h"

// Elemental Envoy: a support hero who strikes nothing and acts only through her skill.
class ElementalEnvoy : public AnimHeroBase {
public:
    // Chooses no target, so the hero never enters Attacking by itself.
    void FindLogic() override;
};
