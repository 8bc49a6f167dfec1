/*
 * Pairs the enumerators with the text used in table cells; the registry picks the two functions by
 * argument type alone, so the value passed is ignored. The name table repeats the numbers, so
 * change both together.
 */
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "game/data/EnumNames.h"

// How a unit moves and what it can reach.
enum class AttackUnitType : int32_t {
    Plane = 0,
    Fly = 1,
    WallUp = 2,
    HighTower = 3,
    PlaneTower = 4,
};

inline constexpr std::array<CsvHandle::EnumEntry, 5> kAttackUnitTypeNames{{
    {"Plane", 0},
    {"Fly", 1},
    {"WallUp", 2},
    {"HighTower", 3},
    {"PlaneTower", 4},
}};
inline std::span<const CsvHandle::EnumEntry> EnumEntries(AttackUnitType) {
    return kAttackUnitTypeNames;
}
inline std::string_view EnumTypeName(AttackUnitType) {
    return "AttackUnitType";
}
