#pragma once
#include "game/battle/ShooterAnimHero.h"

// Bowman: shoots; on its way to the wall it turns on a castle unit (wall archers and the like) that comes
// within its sight.
class ArcherHero : public ShooterAnimHero {
public:
    // How close a castle unit must be to draw the bowman off the wall.
    static constexpr float LEAVE_WALL_RANGE = 6.0f;
    // Castle units: the wall and its archers (towers and heroes start at 10000).
    static constexpr int CASTLE_UNIT_ID_LIMIT = 10000;

    void FindLogic() override;
};
