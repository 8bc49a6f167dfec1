/*
 * Checks where layout groups, the grid and the content size fitter put children and how large they
 * make them. Each test builds a panel with children, sets the rules, runs a layout pass and then
 * compares rectangles, so settings have to be in place before the pass and results are read after
 * it. Child positions are taken from the panel's top-left corner with y growing downwards. Text
 * sizes come from a stub measurer, which makes the expected numbers independent of fonts.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/LayoutRebuilder.h"

using namespace engine;

namespace {

class LayoutTest : public uitest::UiTest {
protected:
    void SetUp() override {
        // The base set-up clears the text measurer, so it must run before the stub below is
        // installed. The base tear-down removes the stub again.
        UiTest::SetUp();
        canvas = MakeCanvas("Canvas");
        // Labels measure 10 units per character and 20 per line, so sizes are easy to state.
        Text::SetMeasurer([](std::string_view s, int, float maxWidth) {
            // Counts bytes, which equals characters for the ASCII labels used here.
            float w = 10.0f * static_cast<float>(s.size());
            // A maxWidth of zero or less means no limit: the text stays on one line.
            if (maxWidth > 0 && w > maxWidth) {
                // At least one character per line, so a width under 10 cannot lead to a division
                // by zero below.
                int perLine = std::max(1, static_cast<int>(maxWidth / 10));
                // Rounds up to whole lines: 12 characters at width 50 give 5 per line and (12 + 4)
                // / 5 = 3 lines, so 50 by 60.
                int lines = (static_cast<int>(s.size()) + perLine - 1) / perLine;
                return Vector2{perLine * 10.0f, lines * 20.0f};
            }
            return Vector2{w, 20};
        });
    }

    // Anchor and pivot are both the top-left corner, so the panel hangs from the canvas corner and
    // a change of size moves its right and bottom edges.
    RectTransform* Panel(Vector2 size) { return MakeRect("panel", canvas, {0, 1}, {0, 0}, size, {0, 1}); }

    // The children start at the panel's centre, all on top of each other, so an expected position
    // can come from the layout and not from the set-up.
    std::vector<RectTransform*> Children(RectTransform* parent, int n, Vector2 size) {
        std::vector<RectTransform*> out;
        for (int i = 0; i < n; ++i)
            out.push_back(MakeRect("c" + std::to_string(i), parent, {0.5f, 0.5f}, {0, 0}, size));
        return out;
    }

    // Child rectangle relative to the panel's top-left corner, y growing downwards (as layouts place them).
    static Rect FromTopLeft(RectTransform* panel, RectTransform* child) {
        // Canvas rectangles have their origin at the bottom left, so the distance from the top is
        // the difference of the two upper edges: a panel top at 1920 and a child top at 1890 give
        // 30.
        Rect p = panel->canvasRect(), c = child->canvasRect();
        return Rect{c.x - p.x, p.yMax() - c.yMax(), c.width, c.height};
    }

    Canvas* canvas = nullptr;
};

} // namespace

TEST_F(LayoutTest, VerticalGroupStacksChildrenWithPaddingAndSpacing) {
    RectTransform* panel = Panel({300, 1000});
    auto* group = panel->gameObject()->AddComponent<VerticalLayoutGroup>();
    // The order is left, right, top, bottom, as the sums at the end of the test show.
    group->SetPadding({10, 20, 30, 40});
    group->SetSpacing(5);
    // Keeps the rows at their own distance instead of spreading them over the panel's 1000 units.
    group->SetChildForceExpandHeight(false);
    auto kids = Children(panel, 3, {100, 50});
    Canvas::ForceUpdateCanvases(world);
    for (int i = 0; i < 3; ++i) {
        Rect r = FromTopLeft(panel, kids[i]);
        EXPECT_FLOAT_EQ(r.x, 10) << i;
        // Each row starts one height and one gap after the last, 50 + 5, so the tops are at 30, 85
        // and 140.
        EXPECT_FLOAT_EQ(r.y, 30 + i * 55.0f) << i;
        EXPECT_FLOAT_EQ(r.height, 50) << i;
    }
    // Axis 1 is vertical and axis 0 horizontal. The height adds up the rows and the two gaps
    // between them, 230 in all; the width takes the widest child once, 130.
    EXPECT_FLOAT_EQ(group->PreferredSize(1), 30 + 3 * 50 + 2 * 5 + 40);
    EXPECT_FLOAT_EQ(group->PreferredSize(0), 10 + 100 + 20);
}

TEST_F(LayoutTest, ControlledChildrenShareTheSpareRoomByFlexibleSize) {
    RectTransform* panel = Panel({400, 100});
    auto* group = panel->gameObject()->AddComponent<HorizontalLayoutGroup>();
    // With control on, the group sets the sizes from the layout elements, and the children's own
    // 10 by 10 no longer counts.
    group->SetChildControlWidth(true);
    group->SetChildControlHeight(true);
    group->SetChildForceExpandWidth(false);
    auto kids = Children(panel, 3, {10, 10});
    auto element = [&](int i, float preferred, float flexible) {
        auto* e = kids[i]->gameObject()->AddComponent<LayoutElement>();
        e->SetPreferredWidth(preferred);
        e->SetFlexibleWidth(flexible);
    };
    element(0, 100, 0);
    element(1, 50, 1);
    element(2, 50, 3);
    Canvas::ForceUpdateCanvases(world);
    // 200 preferred, 200 spare split 1:3.
    EXPECT_FLOAT_EQ(FromTopLeft(panel, kids[0]).width, 100);
    // 50 preferred plus a quarter of the spare 200 is 100; the last child gets 50 + 150 = 200 and
    // starts after the first two, at 200.
    EXPECT_FLOAT_EQ(FromTopLeft(panel, kids[1]).width, 100);
    EXPECT_FLOAT_EQ(FromTopLeft(panel, kids[2]).width, 200);
    EXPECT_FLOAT_EQ(FromTopLeft(panel, kids[2]).x, 200);
    // Expansion was switched off for the width alone, so the children still fill the panel's
    // height.
    EXPECT_FLOAT_EQ(FromTopLeft(panel, kids[0]).height, 100);
}

TEST_F(LayoutTest, AlignmentCentresContentThatDoesNotFill) {
    RectTransform* panel = Panel({400, 100});
    auto* group = panel->gameObject()->AddComponent<HorizontalLayoutGroup>();
    group->SetChildForceExpandWidth(false);
    group->SetChildForceExpandHeight(false);
    group->SetChildAlignment(TextAnchor::MiddleCenter);
    group->SetSpacing(10);
    auto kids = Children(panel, 2, {50, 40});
    Canvas::ForceUpdateCanvases(world);
    // The content is 50 + 10 + 50 = 110 wide, which leaves 145 on each side. Across the row, (100
    // - 40) / 2 gives the top at 30.
    EXPECT_FLOAT_EQ(FromTopLeft(panel, kids[0]).x, (400 - 110) / 2.0f);
    EXPECT_FLOAT_EQ(FromTopLeft(panel, kids[1]).x, (400 - 110) / 2.0f + 60);
    EXPECT_FLOAT_EQ(FromTopLeft(panel, kids[0]).y, 30);
}

TEST_F(LayoutTest, IgnoredAndInactiveChildrenTakeNoPlace) {
    RectTransform* panel = Panel({300, 1000});
    auto* group = panel->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->SetChildForceExpandHeight(false);
    auto kids = Children(panel, 3, {100, 50});
    kids[0]->gameObject()->SetActive(false);
    // This child stays active and visible; it is just left out of the placing and the measuring.
    kids[1]->gameObject()->AddComponent<LayoutElement>()->SetIgnoreLayout(true);
    Canvas::ForceUpdateCanvases(world);
    // The third child moves up to the first place, and the preferred height counts a single row.
    EXPECT_FLOAT_EQ(FromTopLeft(panel, kids[2]).y, 0);
    EXPECT_FLOAT_EQ(group->PreferredSize(1), 50);
}

TEST_F(LayoutTest, GridFillsRowsFromTheChosenCorner) {
    RectTransform* panel = Panel({1000, 1000});
    auto* grid = panel->gameObject()->AddComponent<GridLayoutGroup>();
    // Cell size and spacing together give steps of 110 across and 85 down. The cell size also
    // replaces the children's own 1 by 1.
    grid->SetCellSize({100, 80});
    grid->SetSpacing({10, 5});
    grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    grid->SetConstraintCount(3);
    auto kids = Children(panel, 5, {1, 1});
    Canvas::ForceUpdateCanvases(world);
    struct Case {
        int index;
        float x, y;
    };
    // With three columns, index 4 is column 1 of row 1, so it sits at (110, 85).
    for (Case c : {Case{0, 0, 0}, Case{2, 220, 0}, Case{3, 0, 85}, Case{4, 110, 85}}) {
        Rect r = FromTopLeft(panel, kids[c.index]);
        EXPECT_FLOAT_EQ(r.x, c.x) << c.index;
        EXPECT_FLOAT_EQ(r.y, c.y) << c.index;
        EXPECT_FLOAT_EQ(r.width, 100);
        EXPECT_FLOAT_EQ(r.height, 80);
    }
    EXPECT_FLOAT_EQ(grid->PreferredSize(1), 2 * 80 + 5);

    // Rows now fill from right to left, but the 320 wide block stays at the panel's left: the
    // first child is at 2 * 110 = 220, not at the panel's right edge.
    grid->SetStartCorner(GridLayoutGroup::Corner::UpperRight);
    Canvas::ForceUpdateCanvases(world);
    EXPECT_FLOAT_EQ(FromTopLeft(panel, kids[0]).x, 220);
    EXPECT_FLOAT_EQ(FromTopLeft(panel, kids[2]).x, 0);
}

TEST_F(LayoutTest, ContentSizeFitterGrowsAListToItsRows) {
    RectTransform* content = Panel({300, 10});
    auto* group = content->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->SetPadding({0, 0, 10, 10});
    group->SetSpacing(4);
    group->SetChildForceExpandHeight(false);
    auto* fitter = content->gameObject()->AddComponent<ContentSizeFitter>();
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    Children(content, 4, {300, 100});
    // Rebuilds this one subtree at once, so the new height can be read without a canvas update.
    LayoutRebuilder::ForceRebuildLayoutImmediate(content);
    // Padding, four rows and three gaps make 432, replacing the initial height of 10.
    EXPECT_FLOAT_EQ(content->rect().height, 10 + 4 * 100 + 3 * 4 + 10);
    // Its top stays put (pivot at the top), so rows grow downwards.
    Canvas::ForceUpdateCanvases(world);
    EXPECT_FLOAT_EQ(content->canvasRect().yMax(), 1920);
}

TEST_F(LayoutTest, FittedLabelsTakeTheirTextSizeAndWrapInsideAControllingGroup) {
    RectTransform* label = MakeRect("label", canvas, {0.5f, 0.5f}, {0, 0}, {10, 10});
    auto* text = label->gameObject()->AddComponent<Text>();
    // Without its tags the label is "12345678", eight characters, hence 80 by 20.
    text->SetText("<color=#ff0000>12345</color>678");
    auto* fitter = label->gameObject()->AddComponent<ContentSizeFitter>();
    fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    LayoutRebuilder::ForceRebuildLayoutImmediate(label);
    EXPECT_FLOAT_EQ(label->rect().width, 80); // markup is not measured
    EXPECT_FLOAT_EQ(label->rect().height, 20);

    // A column 50 wide controls the width of a 12-character label: it wraps to 3 lines of 5.
    RectTransform* column = Panel({50, 500});
    auto* group = column->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->SetChildControlWidth(true);
    group->SetChildControlHeight(true);
    // The label should take its measured height and not stretch to the column's 500.
    group->SetChildForceExpandHeight(false);
    RectTransform* wrapped = MakeRect("wrapped", column, {0.5f, 0.5f}, {0, 0}, {10, 10});
    wrapped->gameObject()->AddComponent<Text>()->SetText("abcdefghijkl");
    Canvas::ForceUpdateCanvases(world);
    EXPECT_FLOAT_EQ(wrapped->rect().width, 50);
    // The height depends on the width given first: measured at 50 the text needs three lines of
    // 20, while its unwrapped size would be 120 by 20.
    EXPECT_FLOAT_EQ(wrapped->rect().height, 60);
}
