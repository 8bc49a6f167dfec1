#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "game/data/EnumNames.h"

// Whether an attribute row is a talent, a weapon or a gear piece.
enum class AttributeUseType : int32_t {
    Talent = 0,
    Weapon = 1,
    Gear = 2,
};

inline constexpr std::array<CsvHandle::EnumEntry, 3> kAttributeUseTypeNames{{
    {"Talent", 0},
    {"Weapon", 1},
    {"Gear", 2},
}};
inline std::span<const CsvHandle::EnumEntry> EnumEntries(AttributeUseType) {
    return kAttributeUseTypeNames;
}
inline std::string_view EnumTypeName(AttributeUseType) {
    return "AttributeUseType";
}
