/*
 * Pairs the CSV names of the value formats with their numbers and exposes them through overloads
 * selected by the enum's type.
 */
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "game/data/EnumNames.h"
#include "game/util/ValueFormatType.h"

// CSV names of how the interface shows a value.
inline constexpr std::array<CsvHandle::EnumEntry, 6> kValueFormatTypeNames{{
    {"None", 0},
    {"Percentage", 1},
    {"Second", 2},
    {"NegativeNone", 3},
    {"NegativePercentage", 4},
    {"NegativeSecond", 5},
}};
// The argument's value is ignored; the span views a static array, so it stays valid.
inline std::span<const CsvHandle::EnumEntry> EnumEntries(ValueFormatType) {
    return kValueFormatTypeNames;
}
inline std::string_view EnumTypeName(ValueFormatType) {
    return "ValueFormatType";
}
