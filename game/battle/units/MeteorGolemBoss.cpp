/*
 * Gets its target from the shared wall-only rule at each search.
 */
#include "game/battle/units/MeteorGolemBoss.h"

#include "game/battle/units/UnitTargetRules.h"

void MeteorGolemBoss::FindLogic() {
    SetEnemy(UnitTargetRules::WallOnly(*this));
}
