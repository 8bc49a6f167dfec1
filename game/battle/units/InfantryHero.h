#pragma once
#include "game/battle/AnimHeroBase.h"

// Footman: never goes for the flying imps, and leaves the wall for a unit close at hand.
class InfantryHero : public AnimHeroBase {
public:
    // How close another unit must be to draw a footman off the wall.
    static constexpr float LEAVE_WALL_RANGE = 1.5f;

    void FindLogic() override;
};
