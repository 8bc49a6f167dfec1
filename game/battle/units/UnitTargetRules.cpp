/*
 * Chooses targets for units that treat the wall in a special way; it returns the choice and leaves
 * SetEnemy to the caller.
 */
#include "game/battle/units/UnitTargetRules.h"

#include <algorithm>

#include "game/data/IDS.h"

namespace UnitTargetRules {

SoldierBase* WallOnly(SoldierBase& self) {
    SoldierBase* current = self.Enemy();
    if (current && IDS::Wall(IdOf(current)))
        return current;
    // A current target other than the wall is not kept, even when no wall is found.
    for (SoldierBase* c : self.GetAllEnemy())
        if (c && IDS::Wall(IdOf(c)))
            return c;
    return nullptr;
}

SoldierBase* NearestLeavingWallWithin(SoldierBase& self, std::initializer_list<int> excluded, float reach) {
    auto allowed = [excluded](SoldierBase* c) {
        return std::find(excluded.begin(), excluded.end(), IdOf(c)) == excluded.end();
    };
    // Both searches are made before the caller sets the target.
    const SoldierBase::NearestTargets found = self.FindNearestTargets(
        allowed, [](const SoldierBase* c) { return !IDS::Wall(IdOf(c)); }, true);
    SoldierBase* best = found.nearest;
    // With reach 3 and the wall nearest, another enemy at 2 replaces it, while one at 5 leaves the
    // wall chosen.
    if (best && IDS::Wall(IdOf(best))) {
        SoldierBase* other = found.nearestOther;
        if (other && self.IsInFindRange(other, reach))
            best = other;
    }
    return best;
}

} // namespace UnitTargetRules
