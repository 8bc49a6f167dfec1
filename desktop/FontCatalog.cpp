/*
 * Turns a loosely written font name and bold and italic flags into the path of a font file. The
 * steps are independent and keep no state: a name is reduced to a plain key and looked up for its
 * family, the flags give a style, and family and style together build the path. Nothing here
 * touches the disk, so a returned path does not prove that the file exists.
 */
#include "desktop/FontCatalog.h"

#include <array>
#include <cctype>
#include <utility>

namespace desktop {

namespace {

constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/";
constexpr const char* kCjkFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// Lower-case letters and digits only, without a font file ending.
std::string Normalised(std::string_view name) {
    // At most one ending is removed, and only when something precedes it: "Serif.TTF" becomes
    // "serif", but ".ttf" alone becomes "ttf", which names no family.
    for (std::string_view ending : {".ttf", ".ttc", ".otf"})
        if (name.size() > ending.size()) {
            std::string_view tail = name.substr(name.size() - ending.size());
            bool same = true;
            for (size_t i = 0; i < ending.size(); ++i)
                same = same && std::tolower(static_cast<unsigned char>(tail[i])) == ending[i];
            if (same) {
                name.remove_suffix(ending.size());
                break;
            }
        }
    std::string out;
    // The casts keep bytes above 127 from reaching the character functions as negative values,
    // which is undefined behaviour.
    for (char c : name)
        if (std::isalnum(static_cast<unsigned char>(c)))
            out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    return out;
}

} // namespace

std::optional<FontCatalog::Family> FontCatalog::FamilyNamed(std::string_view name) {
    // Keys must be in the form Normalised returns, or they can never match. Keep the array size
    // equal to the rows: a spare element would hold a null name, which the comparison below must
    // not read.
    static const std::array<std::pair<const char*, Family>, 19> kNames{{
        {"", Family::Sans},
        {"dejavusans", Family::Sans},
        {"sans", Family::Sans},
        {"sansserif", Family::Sans},
        {"default", Family::Sans},
        {"dejavusansmono", Family::SansMono},
        {"sansmono", Family::SansMono},
        {"mono", Family::SansMono},
        {"monospace", Family::SansMono},
        {"dejavuserif", Family::Serif},
        {"serif", Family::Serif},
        {"dejavusanscondensed", Family::SansCondensed},
        {"sanscondensed", Family::SansCondensed},
        {"condensed", Family::SansCondensed},
        {"wenquanyimicrohei", Family::Cjk},
        {"wqymicrohei", Family::Cjk},
        {"wenquanyi", Family::Cjk},
        {"microhei", Family::Cjk},
        {"chinese", Family::Cjk},
    }};
    // The whole key must match, so "DejaVu Sans-Bold" gives "dejavusansbold" and finds nothing,
    // while "--" gives the empty key and so Sans.
    const std::string key = Normalised(name);
    for (const auto& [known, family] : kNames)
        if (key == known)
            return family;
    return std::nullopt;
}

std::string FontCatalog::PathFor(Family family, Style style) {
    if (family == Family::Cjk)
        return kCjkFile;
    const char* base = family == Family::SansMono        ? "DejaVuSansMono"
                       : family == Family::Serif         ? "DejaVuSerif"
                       : family == Family::SansCondensed ? "DejaVuSansCondensed"
                                                         : "DejaVuSans";
    // The serif faces are "Italic"; the sans faces are "Oblique".
    const bool serif = family == Family::Serif;
    // SansMono in Italic ends as "DejaVuSansMono-Oblique.ttf"; Regular adds no suffix.
    const char* suffix = style == Style::Bold         ? "-Bold"
                         : style == Style::Italic     ? (serif ? "-Italic" : "-Oblique")
                         : style == Style::BoldItalic ? (serif ? "-BoldItalic" : "-BoldOblique")
                                                      : "";
    return std::string(kDejaVu) + base + suffix + ".ttf";
}

FontCatalog::Style FontCatalog::StyleFor(bool bold, bool italic) {
    // Tested first, since either single test below would also accept this pair and lose one flag.
    if (bold && italic)
        return Style::BoldItalic;
    if (bold)
        return Style::Bold;
    if (italic)
        return Style::Italic;
    return Style::Regular;
}

} // namespace desktop
