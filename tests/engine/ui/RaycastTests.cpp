/*
 * Checks which graphic a tap meets first when canvases, siblings, flags, masks and screen scale
 * compete. The fixture builds one overlapping scene; a test changes part of it and asks TopHit for
 * the name of the frontmost hit, so results are compared by object name. The table test builds the
 * scene anew for each row, which keeps one change from leaking into the next.
 */
#include <gtest/gtest.h>

#include <functional>

#include "UiFixture.h"

using namespace engine;

namespace {

// Two overlapping canvases: "low" (order 0) holds a full-screen backdrop and a button-sized panel with a
// child; "high" (order 5) holds a popup. Each case changes one thing and names what a tap at (500, 500)
// hits first.
class UiRaycastTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Build();
    }
    // Kept apart from SetUp so that Rebuild can make the same scene again within one test.
    void Build() {
        // Created first but sorted above: creation order must not decide.
        high = MakeCanvas("high", 5);
        low = MakeCanvas("low", 0);
        backdrop = MakeImage("backdrop", low, {0, 0}, {1080, 1920});
        panel = MakeImage("panel", low, {400, 400}, {200, 200});
        // Placed relative to the panel, so it covers 450 to 550 on both axes, the same square as
        // the popup. The point (500, 500) is therefore inside all four graphics.
        child = MakeImage("child", panel, {50, 50}, {100, 100});
        popup = MakeImage("popup", high, {450, 450}, {100, 100});
    }
    // The old canvases must be gone at once, with their children, or the next raycast would meet
    // two copies of the scene. Build then points the members at the new objects.
    void Rebuild() {
        world.DestroyImmediate(high->gameObject());
        world.DestroyImmediate(low->gameObject());
        Canvas::SetSortingLayers({"Default", "UI"});
        Build();
    }
    Canvas *high = nullptr, *low = nullptr;
    Image *backdrop = nullptr, *panel = nullptr, *child = nullptr, *popup = nullptr;
};

} // namespace

TEST_F(UiRaycastTest, TopmostGraphicWinsByCanvasSortingThenHierarchy) {
    struct Case {
        const char* what;
        // Runs after the rebuild. The lambdas capture the fixture and read its members when
        // called, so they reach the new objects, not those that existed when the table was made.
        std::function<void()> change;
        const char* expected;
    };
    const Case cases[] = {
        {"higher canvas on top", [] {}, "popup"},
        {"sorting order raised", [this] { low->SetSortingOrder(9); }, "child"},
        {"sorting layer outranks order",
         [this] {
             // "UI" comes after "Default" in the layer list, so the low canvas wins with order 0
             // against 5.
             low->SetSortingLayerName("UI");
             high->SetSortingLayerName("Default");
         },
         "child"},
        {"not a raycast target", [this] { popup->SetRaycastTarget(false); }, "child"},
        {"group does not block",
         [this] { high->gameObject()->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false); }, "child"},
        {"inactive object", [this] { popup->gameObject()->SetActive(false); }, "child"},
        {"disabled graphic", [this] { popup->SetEnabled(false); }, "child"},
        {"destroyed popup", [this] { world.DestroyImmediate(popup->gameObject()); }, "child"},
        {"inactive parent hides child",
         [this] {
             // With the popup out of the way the answer depends on the low canvas alone: the
             // inactive panel takes its child along and the backdrop is left.
             popup->SetRaycastTarget(false);
             panel->gameObject()->SetActive(false);
         },
         "backdrop"},
        {"later sibling on top",
         [this] {
             popup->SetRaycastTarget(false);
             // Later siblings are in front, so the backdrop, now last, covers the panel and its
             // child.
             panel->transform()->SetAsFirstSibling();
             backdrop->transform()->SetAsLastSibling();
         },
         "backdrop"},
        {"scaled to nothing",
         [this] {
             // A zero scale in x and y leaves no area to hit, though the object stays active and
             // enabled.
             popup->transform()->SetLocalScale({0, 0, 1});
         },
         "child"},
        {"transparent still blocks", [this] { popup->SetColor(Color::clear()); }, "popup"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rebuild();
        c.change();
        EXPECT_EQ(TopHit({500, 500}), c.expected);
    }
}

TEST_F(UiRaycastTest, CanvasWithoutRaycasterIsSeenButNotHit) {
    // The canvas still sorts above the other one, but its graphics give no hits, so the tap
    // reaches the canvas below.
    high->gameObject()->GetComponent<GraphicRaycaster>()->SetEnabled(false);
    EXPECT_EQ(TopHit({500, 500}), "child");
}

TEST_F(UiRaycastTest, OverrideSortingLiftsANestedCanvas) {
    popup->SetRaycastTarget(false);
    // The child's own canvas sorts it above "high" although its parent canvas is below.
    auto* nested = child->gameObject()->AddComponent<Canvas>();
    // Order 10 beats the 5 of "high". The nested canvas has no raycaster component of its own, yet
    // its graphic is found.
    nested->SetOverrideSorting(true);
    nested->SetSortingOrder(10);
    child->SetRaycastTarget(false);
    Image* top = MakeImage("nestedTop", child, {0, 0}, {100, 100});
    popup->SetRaycastTarget(true);
    EXPECT_EQ(TopHit({500, 500}), "nestedTop");
    // Without the override the nested canvas sorts with its parent canvas again, below the popup.
    nested->SetOverrideSorting(false);
    EXPECT_EQ(TopHit({500, 500}), "popup");
    (void)top;
}

TEST_F(UiRaycastTest, MasksClipHitsToTheirRectangle) {
    popup->SetRaycastTarget(false);
    // A child sticking out of its masked parent is hit only inside the parent.
    Image* wide = MakeImage("wide", panel, {-300, 0}, {400, 50});
    // The wide image spans x 100 to 500 while the panel begins at 400, so this point is on the
    // part that sticks out.
    EXPECT_EQ(TopHit({150, 420}), "wide");
    panel->gameObject()->AddComponent<RectMask2D>();
    EXPECT_EQ(TopHit({150, 420}), "backdrop");
    EXPECT_EQ(TopHit({410, 420}), "wide");
    (void)wide;
}

TEST_F(UiRaycastTest, HitsUseScreenPixelsOfAScaledCanvas) {
    // Half the reference width gives a scale of 0.5. The canvases already exist, so they have to
    // follow the change.
    Screen::SetResolution(540, 960);
    popup->SetRaycastTarget(false);
    EXPECT_EQ(TopHit({250, 250}), "child");    // (500, 500) in canvas units
    EXPECT_EQ(TopHit({500, 500}), "backdrop"); // (1000, 1000) in canvas units
}
