#pragma once
#include <string>
#include <string_view>

#include "engine/math/Color.h"

namespace engine {

// HTML colour texts: "#rgb", "#rgba", "#rrggbb", "#rrggbbaa" (hex digits in either case) and the common
// colour names ("red", "white", "orange"...). A text without '#' is only read as a name.
class ColorUtility {
public:
    // True and the colour when the text is a valid colour; false and the colour left untouched otherwise.
    static bool TryParseHtmlString(std::string_view text, Color& color);
    // "RRGGBB" and "RRGGBBAA", upper-case, without '#'.
    static std::string ToHtmlStringRGB(Color color);
    static std::string ToHtmlStringRGBA(Color color);
};

} // namespace engine
