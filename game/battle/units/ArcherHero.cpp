#include "game/battle/units/ArcherHero.h"

#include "game/battle/units/UnitTargetRules.h"
#include "game/data/IDS.h"

void ArcherHero::FindLogic() {
    SetEnemy(FindTargetByDis(GetAllEnemy()));
    SoldierBase* e = Enemy();
    if (!e || !IDS::Wall(UnitTargetRules::IdOf(e)))
        return;
    SoldierBase* other = FindTargetByDis(
        GetAllEnemy(), [](SoldierBase* c) { return UnitTargetRules::IdOf(c) < CASTLE_UNIT_ID_LIMIT; });
    if (other && IsInFindRange(other, LEAVE_WALL_RANGE))
        SetEnemy(other);
}
