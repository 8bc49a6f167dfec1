/*
 * Checks how anchors, pivots, offsets and scale turn into rectangles, and how the canvas scaler
 * picks its factor from the screen size. Rectangles are compared in canvas units with the origin
 * at the bottom left, while screen centres are in pixels. Tests that read canvasRect run a canvas
 * update first; values such as rect and anchoredPosition are also read straight after a change.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"

using namespace engine;

namespace {

class RectTransformTest : public uitest::UiTest {};

// Allows a small error per component, since the values pass through scaling in floating point.
void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

} // namespace

TEST_F(RectTransformTest, PointAnchorsAndPivotsPlaceTheRectangleInCanvasUnits) {
    // Half-size window: the canvas keeps its 1080x1920 units, pixels are half as many.
    Screen::SetResolution(540, 960);
    Canvas* canvas = MakeCanvas("Canvas");
    struct Case {
        Vector2 anchor, pivot, position, size;
        Rect expected; // canvas units, origin bottom-left
    };
    // The anchor point plus the position gives the pivot, and the pivot's share of the size is
    // taken off. Second row: (1080, 1920) + (-10, -20) = (1070, 1900), less (100, 50), gives (970,
    // 1850).
    const Case cases[] = {
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {490, 935, 100, 50}},
        {{1, 1}, {1, 1}, {-10, -20}, {100, 50}, {970, 1850, 100, 50}},
        {{0, 0}, {0, 0}, {30, 40}, {200, 100}, {30, 40, 200, 100}},
        {{0, 1}, {0.5f, 1}, {100, 0}, {80, 60}, {60, 1860, 80, 60}},
    };
    for (const Case& c : cases) {
        RectTransform* rt = MakeRect("r", canvas, c.anchor, c.position, c.size, c.pivot);
        Canvas::ForceUpdateCanvases(world);
        ExpectRect(rt->canvasRect(), c.expected);
        Vector2 centre = RectTransformUtility::ScreenCenter(rt);
        // Pixels are canvas units times 0.5, so the first row's centre, 540 units across, is at
        // pixel 270.
        EXPECT_NEAR(centre.x, (c.expected.x + c.expected.width / 2) * 0.5f, 1e-3f);
        EXPECT_NEAR(centre.y, (c.expected.y + c.expected.height / 2) * 0.5f, 1e-3f);
    }
}

TEST_F(RectTransformTest, StretchAnchorsFollowTheCanvasWhenTheScreenChanges) {
    Canvas* canvas = MakeCanvas("Canvas");
    // Match 1 takes the scale from the height alone. At the first screen size the scale is 1
    // either way; the choice matters after the resize.
    canvas->GetComponent<CanvasScaler>()->SetMatchWidthOrHeight(1);
    GameObject* go = world.CreateGameObject("panel");
    go->transform()->SetParent(canvas->transform(), false);
    auto* rt = RectTransform::Of(go);
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    // Offsets are measured from the two anchor corners, so the margins are 10 left, 20 bottom, 30
    // right and 40 top, leaving 1080 - 40 by 1920 - 60.
    rt->SetOffsetMin({10, 20});
    rt->SetOffsetMax({-30, -40});
    Canvas::ForceUpdateCanvases(world);
    ExpectRect(rt->canvasRect(), {10, 20, 1040, 1860});

    // A square window matched on height: 1920 units high, so 1920 wide too.
    Screen::SetResolution(1080, 1080);
    Canvas::ForceUpdateCanvases(world);
    EXPECT_NEAR(canvas->scaleFactor(), 1080.0f / 1920.0f, 1e-5f);
    ExpectRect(rt->canvasRect(), {10, 20, 1920 - 40, 1920 - 60});
    // The resize changes the resulting rectangle, but the stored offsets must come through
    // untouched.
    EXPECT_EQ(rt->offsetMin(), Vector2(10, 20));
    EXPECT_EQ(rt->offsetMax(), Vector2(-30, -40));
}

TEST_F(RectTransformTest, ScalerInterpolatesBetweenWidthAndHeightInLogSpace) {
    // Used without a canvas: the factor is computed from the width and height passed in.
    CanvasScaler scaler;
    struct Case {
        float w, h, match, expected;
    };
    // At 1080x960 the width ratio is 1 and the height ratio 0.5. Halfway in log space is the
    // square root of 0.5, about 0.7071, where a linear mix would give 0.75.
    const Case cases[] = {
        {540, 960, 0, 0.5f},
        {540, 960, 1, 0.5f},
        {1080, 960, 0, 1},
        {1080, 960, 1, 0.5f},
        {1080, 960, 0.5f, 0.70710678f}, // geometric mean of 1 and 0.5
    };
    for (const Case& c : cases) {
        scaler.SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(scaler.ComputeScaleFactor(c.w, c.h), c.expected, 1e-5f)
            << c.w << "x" << c.h << " " << c.match;
    }
}

TEST_F(RectTransformTest, SizeWithCurrentAnchorsOnAStretchedAxisKeepsTheAnchors) {
    Canvas* canvas = MakeCanvas("Canvas");
    GameObject* go = world.CreateGameObject("bar");
    go->transform()->SetParent(canvas->transform(), false);
    auto* rt = RectTransform::Of(go);
    // The anchors span the full width but meet at one height, so the bar is stretched horizontally
    // and has point anchors vertically.
    rt->SetAnchorMin({0, 0.5f});
    rt->SetAnchorMax({1, 0.5f});
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 500);
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 40);
    EXPECT_FLOAT_EQ(rt->rect().width, 500);
    EXPECT_FLOAT_EQ(rt->rect().height, 40);
    // On a stretched axis sizeDelta is the difference from the anchor span, so it is negative
    // here: -580.
    EXPECT_FLOAT_EQ(rt->sizeDelta().x, 500 - 1080);
    EXPECT_EQ(rt->anchorMax(), Vector2(1, 0.5f));
}

TEST_F(RectTransformTest, MovingTheTransformIsTakenIntoTheAnchoredPosition) {
    // Tweens move and scale the Transform; the rectangle must follow and keep following resizes.
    Canvas* canvas = MakeCanvas("Canvas");
    RectTransform* rt = MakeRect("flash", canvas, {0.5f, 0.5f}, {0, -50}, {100, 100});
    Transform* t = rt->transform();
    Vector3 lp = t->localPosition();
    // Raises the transform by 150 units, which must take the anchored y from -50 to 100 without a
    // canvas update.
    t->SetLocalPosition({lp.x, lp.y + 150, 0});
    EXPECT_EQ(rt->anchoredPosition(), Vector2(0, 100));

    t->SetLocalScale({2, 2, 1});
    Canvas::ForceUpdateCanvases(world);
    // The pivot is at x 540 and y 960 + 100 = 1060. Doubling the size around the central pivot
    // reaches 100 units to each side.
    ExpectRect(rt->canvasRect(), {540 - 100, 1060 - 100, 200, 200});
}
