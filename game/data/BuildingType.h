/*
 * Numbers the town buildings and gives them names for table cells. The values double as unit ids,
 * so renumbering one changes which unit it refers to; the name table must carry the same numbers.
 */
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "game/data/EnumNames.h"

// A town building; the value is also the building's unit id.
enum class BuildingType : int32_t {
    // Zero is what a value-initialized BuildingType holds, so it means no building.
    None = 0,
    GoldMine = 101,
    Repairer = 102,
    TownHall = 103,
    MysteriousCrystal_Blue = 104,
    Guardhouse_Archer = 105,
    Guardhouse_Infantry = 106,
    MysteriousCrystal_Yellow = 107,
    Market = 108,
};

inline constexpr std::array<CsvHandle::EnumEntry, 9> kBuildingTypeNames{{
    {"None", 0},
    {"GoldMine", 101},
    {"Repairer", 102},
    {"TownHall", 103},
    {"MysteriousCrystal_Blue", 104},
    {"Guardhouse_Archer", 105},
    {"Guardhouse_Infantry", 106},
    {"MysteriousCrystal_Yellow", 107},
    {"Market", 108},
}};
inline std::span<const CsvHandle::EnumEntry> EnumEntries(BuildingType) {
    return kBuildingTypeNames;
}
inline std::string_view EnumTypeName(BuildingType) {
    return "BuildingType";
}
