/*
 * Holds this boss to the wall, whichever enemies stand nearer.
 */
#include "game/battle/units/WolfManBoss.h"

#include "game/battle/units/UnitTargetRules.h"

void WolfManBoss::FindLogic() {
    SetEnemy(UnitTargetRules::WallOnly(*this));
}
