#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace desktop {

// The fonts the game draws its texts with: the families Debian's DejaVu and WenQuanYi packages install.
// A text names its font by family ("DejaVu Sans Mono", "Serif", "WenQuanYi Micro Hei"...); spacing, case,
// dashes and a ".ttf" ending do not matter.
class FontCatalog {
public:
    enum class Family { Sans, SansMono, Serif, SansCondensed, Cjk };
    enum class Style { Regular, Bold, Italic, BoldItalic };

    // The family a font name stands for; an empty name is the game's own font (Sans), an unknown one none.
    static std::optional<Family> FamilyNamed(std::string_view name);
    // The font file of a family in a style. The Chinese family has one face for every style.
    static std::string PathFor(Family family, Style style);
    static Style StyleFor(bool bold, bool italic);
};

} // namespace desktop
