#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

// One stretch of text drawn in one style.
struct TextRun {
    std::string text;
    Color color = Color::white();
    bool bold = false;
    bool italic = false;
    // 0: the text's own font size.
    int size = 0;
    bool operator==(const TextRun&) const = default;
};

// The markup texts may carry: <color=#rrggbb>...</color> (also #rgb, #rrggbbaa and colour names, with or
// without quotes), <b>, <i> and <size=n>. Tags nest. A tag that is not well formed, or a closing tag
// without its opening one, is ordinary text; a tag left open runs to the end.
class RichText {
public:
    // Runs in order; neighbouring runs of the same style are merged, empty ones dropped.
    static std::vector<TextRun> Parse(std::string_view text, Color baseColor);
    // The text without its markup.
    static std::string Strip(std::string_view text);
};

} // namespace engine
