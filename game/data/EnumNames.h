#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace CsvHandle {

// One named value of an enumeration, as tables spell it.
struct EnumEntry {
    std::string_view name;
    int64_t value;
};

// An enumeration takes part in table reading by declaring, next to itself, two functions found by
// argument-dependent lookup:
//   std::span<const CsvHandle::EnumEntry> EnumEntries(E);
//   std::string_view EnumTypeName(E);
template <typename E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
    { EnumEntries(e) } -> std::convertible_to<std::span<const EnumEntry>>;
    { EnumTypeName(e) } -> std::convertible_to<std::string_view>;
};

// The declared name of an enumeration value, or its number when it has no name.
template <NamedEnum E> std::string EnumName(E e) {
    const auto value = static_cast<int64_t>(e);
    for (const auto& entry : EnumEntries(e))
        if (entry.value == value)
            return std::string(entry.name);
    return std::to_string(value);
}

} // namespace CsvHandle
