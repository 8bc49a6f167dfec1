#pragma once
#include <cstdint>
#include <string_view>

namespace engine {

// One named value of an enumeration. Enumerations take part in templates by declaring next to themselves
//     std::span<const EnumEntry-like> EnumEntries(E);   // entries with .name and .value
// found by argument-dependent lookup (the game's enums already declare it for their tables).
struct EnumEntry {
    std::string_view name;
    int64_t value;
};

} // namespace engine
