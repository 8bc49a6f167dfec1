/*
 * Checks how font names resolve to font files and how the desktop renderer breaks a label into
 * lines. Label builds a text draw item, LabelLines turns it into strings, and the tests compare
 * those strings rather than pixels. The RenderText fixture also installs the renderer's UI
 * services, which engine::Text::Measure relies on, and takes them out again afterwards. The last
 * test does without the fixture because it needs two renderers with different lifetimes.
 */
#include <gtest/gtest.h>

#include <memory>

#include <filesystem>
#include <string>
#include <vector>

#include "desktop/FontCatalog.h"
#include "desktop/Renderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "support/LogCapture.h"

namespace {

using desktop::FontCatalog;
using desktop::OffscreenCanvas;
using desktop::Renderer;
using Family = FontCatalog::Family;
using Style = FontCatalog::Style;

TEST(FontCatalog, NamesFindTheirFamilyWhateverTheirSpellingAndUnknownOnesNone) {
    struct Case {
        const char* name;
        std::optional<Family> family;
    };
    // An empty name still means Sans, while an unknown name gives no family at all. The last row
    // is built from familiar words, so matching only a part of the name is not enough.
    const Case cases[] = {
        {"", Family::Sans},
        {"DejaVu Sans", Family::Sans},
        {"DejaVuSans.ttf", Family::Sans},
        {"dejavu-sans-mono", Family::SansMono},
        {"Monospace", Family::SansMono},
        {"DejaVu Serif", Family::Serif},
        {"DejaVuSansCondensed", Family::SansCondensed},
        {"WenQuanYi Micro Hei", Family::Cjk},
        {"wqy-microhei.ttc", Family::Cjk},
        {"Comic Shanns", std::nullopt},
        {"Sans Serif Mono Extra", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FontCatalog::FamilyNamed(c.name), c.family) << c.name;
}

TEST(FontCatalog, EveryFamilyAndStyleIsAnInstalledFontFile) {
    for (Family f : {Family::Sans, Family::SansMono, Family::Serif, Family::SansCondensed, Family::Cjk})
        for (Style s : {Style::Regular, Style::Bold, Style::Italic, Style::BoldItalic}) {
            std::string path = FontCatalog::PathFor(f, s);
            EXPECT_TRUE(std::filesystem::exists(path)) << path;
        }
    // Existing files alone would not show that families differ: one path returned for everything
    // would pass the loop above.
    EXPECT_NE(FontCatalog::PathFor(Family::Serif, Style::Italic),
              FontCatalog::PathFor(Family::Sans, Style::Italic));
    EXPECT_EQ(FontCatalog::StyleFor(true, true), Style::BoldItalic);
}

// A label of plain text in a box of the canvas (output pixels are half the canvas at 540x960).
engine::UiDrawItem Label(const std::string& text, float width, float height, bool truncate,
                         const std::string& font = "") {
    engine::UiDrawItem item;
    item.kind = engine::UiDrawItem::Kind::Text;
    item.screenRect = engine::Rect(100, 100, width, height);
    item.runs.push_back({text, engine::Color::white(), false, false, 0});
    item.font = font;
    item.fontSize = 40;
    item.truncate = truncate;
    return item;
}

class RenderText : public ::testing::Test {
protected:
    RenderText() { renderer.InstallUiServices(); }
    // The sprite lookup and the measurer are static and would outlive this fixture. The destructor
    // body runs before the members are destroyed, so both are cleared while the renderer still
    // exists.
    ~RenderText() override {
        engine::Image::SetSpriteLookup(nullptr);
        engine::Text::SetMeasurer(nullptr);
    }

    // Must stay declared before the renderer, which is built from it; members are destroyed in
    // reverse, so the renderer goes first.
    OffscreenCanvas canvas{540, 960};
    Renderer renderer{canvas.renderer()};
};

TEST_F(RenderText, ALabelTooLowForItsTextIsCutShortWithAnEllipsisAndOverflowShowsEverything) {
    const std::string text = "Upgrade the wall to deploy more heroes along it before the next wave";
    // 2000 is high enough for every line, so this result is the uncut reference for the boxes
    // below.
    auto all = renderer.LabelLines(Label(text, 400, 2000, true));
    ASSERT_GE(all.size(), 3u) << "the text wraps in a 400-wide box";

    auto cut = renderer.LabelLines(Label(text, 400, 110, true));
    ASSERT_EQ(cut.size(), 2u) << "two lines of a 40 px font fit in 110";
    EXPECT_EQ(cut[0], all[0]);
    const std::string ellipsis = "\xE2\x80\xA6";
    // Sizes are unsigned: on a line shorter than the three UTF-8 bytes of the ellipsis, the
    // subtraction below would wrap and substr would throw.
    ASSERT_GE(cut[1].size(), ellipsis.size());
    EXPECT_EQ(cut[1].substr(cut[1].size() - ellipsis.size()), ellipsis);
    EXPECT_LT(engine::Text::Measure(cut[1], 40, 0).x, 400 + 1) << "the ellipsis fits in the box";

    EXPECT_EQ(renderer.LabelLines(Label(text, 400, 110, false)), all) << "vertical overflow shows every line";
    // A box lower than one line still shows that line: a label never disappears.
    EXPECT_EQ(renderer.LabelLines(Label(text, 400, 10, true)).size(), 1u);
    EXPECT_EQ(renderer.LabelLines(Label("Defend Victory", 400, 110, true)),
              std::vector<std::string>{"Defend Victory"});
}

TEST_F(RenderText, TheNamedFontIsUsedAndAnUnknownNameIsSaidOnceAndDrawnInTheGamesFont) {
    // Narrow letters take far more room in a monospaced font: the same words wrap there only.
    const std::string words = "iiii iiii iiii iiii";
    EXPECT_EQ(renderer.LabelLines(Label(words, 300, 2000, true)).size(), 1u);
    EXPECT_GE(renderer.LabelLines(Label(words, 300, 2000, true, "DejaVu Sans Mono")).size(), 2u);

    // Capturing has to start before the first label with the unknown name, or its single message
    // would go uncounted.
    LogCapture logs;
    EXPECT_EQ(renderer.LabelLines(Label(words, 300, 2000, true, "Comic Shanns")).size(), 1u)
        << "drawn in the game's own font";
    // Different words in the same unknown font: the message is counted per name, not per label.
    renderer.LabelLines(Label("Castle", 300, 2000, true, "Comic Shanns"));
    EXPECT_EQ(logs.Count("Comic Shanns"), 1u);
}

// A script's pictures are drawn by a second renderer next to the window's: the one that goes first must leave
// the other's fonts alone.
TEST(RenderTextOwners, ARendererGoingAwayLeavesAnothersFontsWorking) {
    OffscreenCanvas firstCanvas{200, 200}, secondCanvas{200, 200};
    auto first = std::make_unique<Renderer>(firstCanvas.renderer());
    Renderer second(secondCanvas.renderer());
    const std::vector<std::string> expected{"Castle"};
    EXPECT_EQ(first->LabelLines(Label("Castle", 300, 200, true)), expected);
    EXPECT_EQ(second.LabelLines(Label("Castle", 300, 200, true)), expected);
    first.reset();
    // Serif has not been used in this test before, so the second renderer cannot pass by reusing
    // the font of its earlier label.
    EXPECT_EQ(second.LabelLines(Label("Castle", 300, 200, true, "DejaVu Serif")), expected)
        << "a new font after the other renderer went";
}

} // namespace
