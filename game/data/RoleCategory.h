/*
 * Defines the role categories together with the names that tables spell them by.
 */
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "game/data/EnumNames.h"

// The role category of a unit kind.
enum class RoleCategory : int32_t {
    None = 0,
    // The value 1 is unused, so values are not positions in the name list: Hero is 2 but stands
    // second.
    Hero = 2,
    Tower = 3,
    Soldier = 4,
};

inline constexpr std::array<CsvHandle::EnumEntry, 4> kRoleCategoryNames{{
    {"None", 0},
    {"Hero", 2},
    {"Tower", 3},
    {"Soldier", 4},
}};
inline std::span<const CsvHandle::EnumEntry> EnumEntries(RoleCategory) {
    return kRoleCategoryNames;
}
inline std::string_view EnumTypeName(RoleCategory) {
    return "RoleCategory";
}
