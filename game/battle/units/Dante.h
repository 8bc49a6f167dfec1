#pragma once
#include "game/battle/AnimHeroBase.h"

// Dante: a support hero who strikes nothing; his bonus is passive.
class Dante : public AnimHeroBase {
public:
    // Chooses no target, so the hero never enters Attacking by itself.
    void FindLogic() override;
};
