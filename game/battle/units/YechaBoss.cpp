/*
 * Sends this boss at the wall and ignores other enemies.
 */
#include "game/battle/units/YechaBoss.h"

#include "game/battle/units/UnitTargetRules.h"

void YechaBoss::FindLogic() {
    SetEnemy(UnitTargetRules::WallOnly(*this));
}
