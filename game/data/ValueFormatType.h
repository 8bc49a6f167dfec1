#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "game/data/EnumNames.h"

// How the interface shows a value.
enum class ValueFormatType : int32_t {
    None = 0,
    Percentage = 1,
    Second = 2,
    NegativeNone = 3,
    NegativePercentage = 4,
    NegativeSecond = 5,
};

inline constexpr std::array<CsvHandle::EnumEntry, 6> kValueFormatTypeNames{{
    {"None", 0},
    {"Percentage", 1},
    {"Second", 2},
    {"NegativeNone", 3},
    {"NegativePercentage", 4},
    {"NegativeSecond", 5},
}};
inline std::span<const CsvHandle::EnumEntry> EnumEntries(ValueFormatType) {
    return kValueFormatTypeNames;
}
inline std::string_view EnumTypeName(ValueFormatType) {
    return "ValueFormatType";
}
