#pragma once
#include <string>
#include <vector>

#include "game/app/ScripTableSingleton.h"
#include "game/data/ArmyType.h"
#include "game/data/RoleCategory.h"

// One role category and the unit kinds in it.
struct RoleCategoryConfig {
    RoleCategory type = RoleCategory::None;
    std::string name;
    std::vector<ArmyType> armyType;

    template <typename Builder> static void Reflect(Builder& t) {
        t.Field("type", &RoleCategoryConfig::type)
            .Field("name", &RoleCategoryConfig::name)
            .Field("armyType", &RoleCategoryConfig::armyType);
    }
};

// Which unit kinds are heroes, towers and soldiers (content/Asset/RoleCategoryAsset.json).
class RoleCategoryAsset : public Halden::ScripTableSingleton<RoleCategoryAsset> {
public:
    std::vector<RoleCategoryConfig> roleCategory;

    // The type of the first configuration listing armyType; RoleCategory::None when none does.
    RoleCategory IsRoleCategory(ArmyType armyType) const;
    // The name of the first configuration of type c; empty when there is none.
    std::string NameByRoleCategory(RoleCategory c) const;
    // A new list of the unit kinds of the first configuration of that type, in list order; empty when
    // there is none.
    std::vector<ArmyType> GetAllArmyByRoleCategory(RoleCategory category) const;

    template <typename Builder> static void Reflect(Builder& t) {
        t.Field("roleCategory", &RoleCategoryAsset::roleCategory);
    }
};
