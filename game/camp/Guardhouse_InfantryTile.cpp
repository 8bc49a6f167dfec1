/*
 * Adds 0.2 to the attack rate entry of each kind listed under the Hero role category and returns
 * the changed copy.
 */
#include "game/camp/Guardhouse_InfantryTile.h"

#include "engine/template/TypeRegistry.h"
#include "game/data/RoleCategoryAsset.h"

namespace {
const bool kRegistered =
    (engine::RegisterComponent<Guardhouse_InfantryTile>("Guardhouse_InfantryTile"), true);
constexpr float kHeroAtkRate = 0.2f;
} // namespace

TownAttribute Guardhouse_InfantryTile::CalAttribute(TownAttribute att) {
    (void)kRegistered;
    for (ArmyType k : Specific())
        att.specific_atkRate[k] += kHeroAtkRate;
    return att;
}

const std::vector<ArmyType>& Guardhouse_InfantryTile::Specific() {
    // Looked up once per tile; a missing asset is stored as an empty list, so later calls add
    // nothing.
    if (!specific) {
        const RoleCategoryAsset* asset = RoleCategoryAsset::Instance();
        specific = asset ? asset->GetAllArmyByRoleCategory(RoleCategory::Hero) : std::vector<ArmyType>{};
    }
    return *specific;
}
