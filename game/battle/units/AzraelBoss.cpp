/*
 * Takes its target from the shared wall-only rule at each search.
 */
#include "game/battle/units/AzraelBoss.h"

#include "game/battle/units/UnitTargetRules.h"

void AzraelBoss::FindLogic() {
    SetEnemy(UnitTargetRules::WallOnly(*this));
}
