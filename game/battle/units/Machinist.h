#pragma once
#include "game/battle/AnimHeroBase.h"

// Machinist: a support hero who strikes nothing and acts only through his skill.
class Machinist : public AnimHeroBase {
public:
    // Chooses no target, so the hero never enters Attacking by itself.
    void FindLogic() override;
};
