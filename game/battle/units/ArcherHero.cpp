/*
 * Chooses the target from a single search that yields both the nearest unit and the nearest castle
 * unit other than a wall.
 */
#include "game/battle/units/ArcherHero.h"

#include "game/battle/units/UnitTargetRules.h"
#include "game/data/IDS.h"

void ArcherHero::FindLogic() {
    // As for every unit, the alternative is never the wall itself.
    const NearestTargets found = FindNearestTargets({}, [](const SoldierBase* c) {
        const int id = UnitTargetRules::IdOf(c);
        return id < CASTLE_UNIT_ID_LIMIT && !IDS::Wall(id);
    });
    SetEnemy(found.nearest);
    SoldierBase* e = Enemy();
    // Only a wall is reconsidered; another unit, or no target, stands as found.
    if (!e || !IDS::Wall(UnitTargetRules::IdOf(e)))
        return;
    SoldierBase* other = found.nearestOther;
    if (other && IsInFindRange(other, LEAVE_WALL_RANGE))
        SetEnemy(other);
}
