/*
 * Checks how marked-up label text is split into runs with colour, weight and size, and how the
 * tags are stripped to leave plain text. Parse gets the label's own colour as a base, which
 * untagged text keeps.
 */
#include <gtest/gtest.h>

#include "engine/ui/RichText.h"

using namespace engine;

namespace {

const Color kBase{1, 1, 1, 1};
const Color kRed{1, 0, 0, 1};
const Color kGreen{0, 1, 0, 1};

// The defaults describe untagged text; size 0 stands for a run without a size tag.
TextRun MakeRun(std::string text, Color c = kBase, bool bold = false, int size = 0) {
    TextRun r;
    r.text = std::move(text);
    r.color = c;
    r.bold = bold;
    r.size = size;
    return r;
}

} // namespace

TEST(RichTextTest, ParsesColourTagsIntoRuns) {
    struct Case {
        const char* input;
        std::vector<TextRun> expected;
    };
    // Closing a tag returns to the style around it: in the nested row "c" is red again after the
    // green "b". Tags with nothing between them give no run, nor does an empty input.
    const Case cases[] = {
        {"plain", {MakeRun("plain")}},
        {"", {}},
        {"Cost <color=#ff0000>100</color> coins",
         {MakeRun("Cost "), MakeRun("100", kRed), MakeRun(" coins")}},
        {"<color=#00FF00>ok</color>", {MakeRun("ok", kGreen)}},
        {"<color=\"red\">a</color>b", {MakeRun("a", kRed), MakeRun("b")}},
        {"<color=#f00>a<color=#0f0>b</color>c</color>",
         {MakeRun("a", kRed), MakeRun("b", kGreen), MakeRun("c", kRed)}},
        // Unclosed runs to the end; a stray closing tag and malformed tags stay as text.
        {"<color=#ff0000>open", {MakeRun("open", kRed)}},
        {"a</color>b", {MakeRun("a</color>b")}},
        {"<color=#zzzzzz>x</color>", {MakeRun("<color=#zzzzzz>x</color>")}},
        {"1 < 2 > 0", {MakeRun("1 < 2 > 0")}},
        {"<b>B</b><size=30>S</size>", {MakeRun("B", kBase, true), MakeRun("S", kBase, false, 30)}},
        {"<color=#ff0000></color>x", {MakeRun("x")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RichText::Parse(c.input, kBase), c.expected) << c.input;
}

TEST(RichTextTest, TaggedRunsFadeWithTheLabel) {
    // The tag names no alpha, so the red run takes the label's 0.5 too and both runs fade
    // together.
    auto runs = RichText::Parse("<color=#ff0000>x</color>y", Color{1, 1, 1, 0.5f});
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_FLOAT_EQ(runs[0].color.a, 0.5f);
    EXPECT_FLOAT_EQ(runs[1].color.a, 0.5f);
    EXPECT_EQ(RichText::Strip("<color=#ff0000>Wave</color> <b>12</b>"), "Wave 12");
}
