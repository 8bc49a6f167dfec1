/*
 * Asks the shared wall-only rule for its target at each search.
 */
#include "game/battle/units/DieEragonBoss.h"

#include "game/battle/units/UnitTargetRules.h"

void DieEragonBoss::FindLogic() {
    SetEnemy(UnitTargetRules::WallOnly(*this));
}
