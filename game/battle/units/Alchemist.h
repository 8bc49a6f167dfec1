#pragma once
#include "game/battle/AnimHeroBase.h"

// Alchemist: a support hero who strikes nothing; his bonus is passive.
class Alchemist : public AnimHeroBase {
public:
    // Chooses no target, so the hero never enters Attacking by itself.
    void FindLogic() override;
};
