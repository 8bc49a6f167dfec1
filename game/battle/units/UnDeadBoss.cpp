/*
 * Aims this boss at the castle wall, passing over other enemies.
 */
#include "game/battle/units/UnDeadBoss.h"

#include "game/battle/units/UnitTargetRules.h"

void UnDeadBoss::FindLogic() {
    SetEnemy(UnitTargetRules::WallOnly(*this));
}
