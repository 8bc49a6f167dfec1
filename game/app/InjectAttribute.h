#pragma once
#include <array>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace Tessel::Bind {

namespace detail {

// The name of an enumeration value as written in its declaration, read from the compiler's function signature
// at compile time (values without a name give an empty view).
template <auto V> constexpr std::string_view EnumValueName() {
    std::string_view s = __PRETTY_FUNCTION__;
    const auto start = s.find("V = ");
    if (start == std::string_view::npos)
        return {};
    s.remove_prefix(start + 4);
    s = s.substr(0, s.find_first_of(";]"));
    if (s.empty() || s.front() == '(' || (s.front() >= '0' && s.front() <= '9') || s.front() == '-')
        return {}; // "(Type)5": no enumerator has this value
    const auto colon = s.rfind("::");
    return colon == std::string_view::npos ? s : s.substr(colon + 2);
}

inline constexpr int kEnumNameMin = -32;
inline constexpr int kEnumNameMax = 255;

template <typename E, int... I> constexpr auto EnumNameTable(std::integer_sequence<int, I...>) {
    return std::array<std::string_view, sizeof...(I)>{EnumValueName<static_cast<E>(I + kEnumNameMin)>()...};
}

} // namespace detail

// The name text of an enumeration value ("Hero" for Kind::Hero), as names given by enumeration are stored.
// A value without a name (or outside -32..255) gives its number, as a number is all it has.
template <typename E>
requires std::is_enum_v<E> std::string EnumName(E value) {
    using U = std::underlying_type_t<E>;
    const auto number = static_cast<long long>(static_cast<U>(value));
    if (number >= detail::kEnumNameMin && number <= detail::kEnumNameMax) {
        static constexpr auto table = detail::EnumNameTable<E>(
            std::make_integer_sequence<int, detail::kEnumNameMax - detail::kEnumNameMin + 1>{});
        const auto name = table[static_cast<size_t>(number - detail::kEnumNameMin)];
        if (!name.empty())
            return std::string(name);
    }
    return std::to_string(number);
}

// Marks a field for injection by Binder::InjectObj; the field is resolved by its type under this name.
struct InjectAttribute {
    std::string name;

    InjectAttribute() = default;
    explicit InjectAttribute(std::string n) : name(std::move(n)) {}
    explicit InjectAttribute(const char* n) : name(n ? n : "") {}
    template <typename E>
    requires std::is_enum_v<E>
    explicit InjectAttribute(E n) : name(EnumName(n)) {}
};

} // namespace Tessel::Bind
