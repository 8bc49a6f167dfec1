/*
 * Keeps this boss's target on the castle wall, or on nothing.
 */
#include "game/battle/units/SoulHunterBoss.h"

#include "game/battle/units/UnitTargetRules.h"

void SoulHunterBoss::FindLogic() {
    SetEnemy(UnitTargetRules::WallOnly(*this));
}
