#pragma once
#include "game/battle/SoldierBase.h"

// Target rules shared by several unit kinds.
namespace UnitTargetRules {

// The id a unit was made from.
inline int IdOf(const SoldierBase* s) {
    return s ? s->soldierData.heroId : 0;
}

// Siege kinds march for the wall and nothing else: the current target stays when it is the wall, otherwise
// the first wall among the candidates (in list order), or none.
SoldierBase* WallOnly(SoldierBase& self);

// The nearest candidate that is not of one of the excluded ids; when that is the wall, the nearest one that
// is neither the wall nor excluded replaces it when it is within reach (planar distance).
SoldierBase* NearestLeavingWallWithin(SoldierBase& self, std::initializer_list<int> excluded, float reach);

} // namespace UnitTargetRules
