/*
 * Answers role lookups by scanning the configured list from the front, so the order of entries
 * decides between duplicates.
 */
#include "game/data/RoleCategoryAsset.h"

#include <algorithm>

RoleCategory RoleCategoryAsset::IsRoleCategory(ArmyType armyType) const {
    for (const auto& c : roleCategory)
        if (std::find(c.armyType.begin(), c.armyType.end(), armyType) != c.armyType.end())
            return c.type;
    return RoleCategory::None;
}

std::string RoleCategoryAsset::NameByRoleCategory(RoleCategory c) const {
    for (const auto& config : roleCategory)
        if (config.type == c)
            return config.name;
    return {};
}

std::vector<ArmyType> RoleCategoryAsset::GetAllArmyByRoleCategory(RoleCategory category) const {
    // Entries of the same type are not merged: the unit kinds of a second one are left out.
    for (const auto& config : roleCategory)
        if (config.type == category)
            return config.armyType;
    return {};
}
