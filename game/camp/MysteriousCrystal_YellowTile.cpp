/*
 * Adds 0.15 to the cooldown reduction entry of each kind listed under the Hero role category and
 * returns the changed copy.
 */
#include "game/camp/MysteriousCrystal_YellowTile.h"

#include "engine/template/TypeRegistry.h"
#include "game/data/RoleCategoryAsset.h"

namespace {
const bool kRegistered =
    (engine::RegisterComponent<MysteriousCrystal_YellowTile>("MysteriousCrystal_YellowTile"), true);
constexpr float kHeroCdRate = 0.15f;
} // namespace

TownAttribute MysteriousCrystal_YellowTile::CalAttribute(TownAttribute att) {
    (void)kRegistered;
    for (ArmyType k : Specific())
        att.specific_ReduceCDRate[k] += kHeroCdRate;
    return att;
}

const std::vector<ArmyType>& MysteriousCrystal_YellowTile::Specific() {
    // Looked up once per tile; a missing asset is stored as an empty list, so later calls add
    // nothing.
    if (!specific) {
        const RoleCategoryAsset* asset = RoleCategoryAsset::Instance();
        specific = asset ? asset->GetAllArmyByRoleCategory(RoleCategory::Hero) : std::vector<ArmyType>{};
    }
    return *specific;
}
