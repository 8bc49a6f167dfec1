/*
 * Converts between HTML colour text and Color. Parsing splits on the first character: text without
 * '#' is lower-cased and looked up in a fixed table, while the rest is checked digit by digit and
 * then decoded by its length. Both paths build a Color32 and convert it with ToColor, and the
 * output argument is written only on success. Formatting goes the other way, through ToColor32
 * into a small stack buffer.
 */
#include "engine/math/ColorUtility.h"

#include <array>
#include <cctype>
#include <cstdio>

namespace engine {

namespace {
// Gives -1 for a non-hex character, which the parser relies on to reject bad text before decoding.
int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

struct NamedColour {
    const char* name;
    Color32 value;
};

// The names the engine's HTML colour reader knows.
constexpr std::array<NamedColour, 22> kNames{{
    {"red", {255, 0, 0, 255}},       {"cyan", {0, 255, 255, 255}},        {"blue", {0, 0, 255, 255}},
    {"darkblue", {0, 0, 160, 255}},  {"lightblue", {173, 216, 230, 255}}, {"purple", {128, 0, 128, 255}},
    {"yellow", {255, 255, 0, 255}},  {"lime", {0, 255, 0, 255}},          {"fuchsia", {255, 0, 255, 255}},
    {"white", {255, 255, 255, 255}}, {"silver", {192, 192, 192, 255}},    {"grey", {128, 128, 128, 255}},
    {"black", {0, 0, 0, 255}},       {"orange", {255, 165, 0, 255}},      {"brown", {165, 42, 42, 255}},
    {"maroon", {128, 0, 0, 255}},    {"green", {0, 128, 0, 255}},         {"olive", {128, 128, 0, 255}},
    {"navy", {0, 0, 128, 255}},      {"teal", {0, 128, 128, 255}},        {"aqua", {0, 255, 255, 255}},
    {"magenta", {255, 0, 255, 255}},
}};
} // namespace

bool ColorUtility::TryParseHtmlString(std::string_view text, Color& color) {
    if (text.empty())
        return false;
    if (text[0] != '#') {
        std::string lower;
        // The cast to unsigned char is required because std::tolower has undefined behaviour for
        // negative char values other than EOF.
        for (char c : text)
            lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
        for (const auto& n : kNames)
            if (lower == n.name) {
                color = n.value.ToColor();
                return true;
            }
        return false;
    }
    std::string_view hex = text.substr(1);
    // Checking every digit first means the decoding lambdas below can't meet a -1.
    for (char c : hex)
        if (HexValue(c) < 0)
            return false;
    Color32 out;
    // Two digits make one byte: "8F" gives 8 * 16 + 15 = 143.
    auto pair = [&](size_t i) { return static_cast<uint8_t>(HexValue(hex[i]) * 16 + HexValue(hex[i + 1])); };
    // Multiplying by 17 repeats the digit, so 'A' gives 10 * 17 = 170, the same as "AA", and 'F'
    // reaches the full 255.
    auto single = [&](size_t i) { return static_cast<uint8_t>(HexValue(hex[i]) * 17); };
    // The length excludes '#', so a lone "#" has length 0 and fails in the default case. Forms
    // without alpha digits become opaque.
    switch (hex.size()) {
    case 3:
    case 4:
        out = {single(0), single(1), single(2), hex.size() == 4 ? single(3) : uint8_t{255}};
        break;
    case 6:
    case 8:
        out = {pair(0), pair(2), pair(4), hex.size() == 8 ? pair(6) : uint8_t{255}};
        break;
    default:
        return false;
    }
    color = out.ToColor();
    return true;
}

std::string ColorUtility::ToHtmlStringRGB(Color color) {
    Color32 c = color.ToColor32();
    // Six digits and the terminating null take 7 of the 8 bytes.
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X", c.r, c.g, c.b);
    return buf;
}

std::string ColorUtility::ToHtmlStringRGBA(Color color) {
    Color32 c = color.ToColor32();
    char buf[10];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X%02X", c.r, c.g, c.b, c.a);
    return buf;
}

} // namespace engine
