/*
 * Leaves the choice to the shared rule, with Demon as the excluded unit.
 */
#include "game/battle/units/InfantryHero.h"

#include "game/battle/units/UnitTargetRules.h"
#include "game/data/IDS.h"

void InfantryHero::FindLogic() {
    SetEnemy(UnitTargetRules::NearestLeavingWallWithin(*this, {IDS::Demon}, LEAVE_WALL_RANGE));
}
