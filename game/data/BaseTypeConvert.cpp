/*
 * Turns the text of one table cell into a std::any that holds exactly the requested type. Parse
 * picks a branch by type index and hands the text to the integer, floating or enumeration helper.
 * Text that does not fit leaves as a ConvertError, which names the text and the expected type. An
 * empty cell or a type that matches no branch gives an empty any instead.
 */
#include "game/data/BaseTypeConvert.h"

#include <cctype>
#include <charconv>
#include <cstdint>
#include <string_view>

#include "game/data/ConvertRegistry.h"
#include "game/util/Utils.h"

namespace CsvHandle {

namespace {

// Being noreturn, it lets a value-returning caller end a branch here without a return.
[[noreturn]] void Fail(const std::string& text, std::string_view what) {
    throw ConvertError("'" + text + "' is not " + std::string(what));
}

bool AllDigits(std::string_view s) {
    if (s.empty())
        return false;
    // A plain range comparison keeps the result independent of the locale.
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// Plain decimal integer with an optional sign, the whole text used.
template <typename I> I ParseInteger(const std::string& text, std::string_view what) {
    std::string_view s = text;
    bool negative = false;
    // One sign at most is taken off, so "+-5" fails the digit test below.
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (!AllDigits(s))
        Fail(text, what);
    // For unsigned types a minus sign is settled here, before from_chars sees the number: "-0"
    // gives 0, while "-5" is reported as out of range, not as malformed.
    if constexpr (std::is_unsigned_v<I>) {
        if (negative) {
            if (s.find_first_not_of('0') == std::string_view::npos)
                return 0;
            throw ConvertError("'" + text + "' is out of the range of " + std::string(what));
        }
    }
    // from_chars takes a leading '-' but no '+': a negative text is parsed whole.
    std::string_view number = negative ? std::string_view(text) : s;
    I value{};
    // The target type sets the limit: "300" read as a byte comes back as result_out_of_range.
    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (ec == std::errc::result_out_of_range)
        throw ConvertError("'" + text + "' is out of the range of " + std::string(what));
    if (ec != std::errc() || end != number.data() + number.size())
        Fail(text, what);
    return value;
}

// Decimal notation with an optional sign, decimal point and exponent; no hex, infinity or NaN.
template <typename F> F ParseFloating(const std::string& text, std::string_view what) {
    std::string_view s = text;
    // from_chars does not accept a leading plus sign.
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    // This filter keeps out words such as "inf" and "nan", which from_chars would otherwise
    // accept.
    bool digit = false;
    for (char c : s) {
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c != '.' && c != '-' && c != '+' && c != 'e' && c != 'E')
            Fail(text, what);
    }
    if (!digit)
        Fail(text, what);
    F value{};
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range)
        throw ConvertError("'" + text + "' is out of the range of " + std::string(what));
    // The filter lets "1.5.2" through, but from_chars stops after "1.5", so the end check rejects
    // it.
    if (ec != std::errc() || end != s.data() + s.size())
        Fail(text, what);
    return value;
}

// Names are tried before numbers, so "plane" finds the entry "Plane" without any number parsing.
std::any ParseEnum(const TypeRegistry::EnumInfo& info, const std::string& text) {
    for (const auto& entry : info.entries)
        if (Utils::EqualsIgnoreCase(entry.name, text))
            return info.box(entry.value);
    std::string_view s = text;
    if (!s.empty() && (s.front() == '+' || s.front() == '-'))
        s.remove_prefix(1);
    if (!AllDigits(s))
        Fail(text, "a value of " + info.name);
    int64_t value = ParseInteger<int64_t>(text, info.name);
    // The bounds are those of the underlying type. For an int32 enumeration "5000000000" fits the
    // int64 read above but is refused here.
    if (value < info.min || value > info.max)
        throw ConvertError("'" + text + "' is out of the range of " + info.name);
    return info.box(value);
}

} // namespace

std::any BaseTypeConvert::Parse(std::type_index t, const std::string& s) {
    // This holds for text as well: an empty string cell gives an empty any, not an empty
    // std::string.
    if (s.empty())
        return {};
    if (t == typeid(std::string))
        return s;
    if (t == typeid(int32_t))
        return ParseInteger<int32_t>(s, "an int32");
    // Most cells are text, whole numbers or decimals: those first, as each type that does not match is a
    // string comparison of the type names.
    if (t == typeid(float))
        return ParseFloating<float>(s, "a float");
    if (t == typeid(uint32_t))
        return ParseInteger<uint32_t>(s, "a uint32");
    if (t == typeid(int16_t))
        return ParseInteger<int16_t>(s, "an int16");
    if (t == typeid(uint16_t))
        return ParseInteger<uint16_t>(s, "a uint16");
    if (t == typeid(int64_t))
        return ParseInteger<int64_t>(s, "an int64");
    if (t == typeid(uint64_t))
        return ParseInteger<uint64_t>(s, "a uint64");
    if (t == typeid(uint8_t))
        return ParseInteger<uint8_t>(s, "a byte");
    if (t == typeid(int8_t))
        return ParseInteger<int8_t>(s, "a signed byte");
    if (t == typeid(double))
        return ParseFloating<double>(s, "a double");
    if (t == typeid(long double))
        return ParseFloating<long double>(s, "a decimal");
    if (t == typeid(bool)) {
        if (Utils::EqualsIgnoreCase(s, "true"))
            return true;
        if (Utils::EqualsIgnoreCase(s, "false"))
            return false;
        Fail(s, "True or False");
    }
    // The size is counted in bytes, so a character that takes several bytes in UTF-8 is refused.
    if (t == typeid(char)) {
        if (s.size() != 1)
            Fail(s, "a single character");
        return s[0];
    }
    // An enumeration is known here only after RegisterEnum has run for it.
    if (const auto* info = TypeRegistry::FindEnum(t))
        return ParseEnum(*info, s);
    return {};
}

// The final true is CanReplace, which makes the registry prefer another converter whichever of the
// two is registered first. AnyEnum is the fallback key for enumerations without a converter of
// their own.
CustomConvertAttribute BaseTypeConvert::ConvertAttribute() {
    return {{typeid(std::string), typeid(int32_t), typeid(uint32_t), typeid(int16_t), typeid(uint16_t),
             typeid(int64_t), typeid(uint64_t), typeid(float), typeid(double), typeid(long double),
             typeid(char), typeid(uint8_t), typeid(int8_t), typeid(bool), typeid(AnyEnum)},
            true};
}

} // namespace CsvHandle
