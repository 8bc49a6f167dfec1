/*
 * Feeds mouse and touch input to a small canvas and checks which pointer events reach which
 * objects, and in what order. Input is fed first and handled in the next Step, so a test decides
 * which changes share a frame. Recorder components write each event to one global log, and most
 * tests compare that whole log, so an extra event fails them as surely as a missing one. SetUp
 * empties the log and builds two recording images that stand apart from each other.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "UiFixture.h"

using namespace engine;

namespace {

// Shared by all recorders, since AddComponent makes them without a way to hand over a log of the
// test's own. SetUp clears it so that entries do not carry over between tests.
std::vector<std::string> g_events;

// Logs every pointer event it gets as "object.Event".
class Recorder : public Behaviour,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
public:
    void OnPointerDown(PointerEventData&) override { Log("Down"); }
    void OnPointerUp(PointerEventData&) override { Log("Up"); }
    void OnPointerClick(PointerEventData& e) override {
        Log("Click");
        // The log entry has no room for the count, so the double-click test reads it from here.
        lastClickCount = e.clickCount;
    }
    void OnPointerEnter(PointerEventData&) override { Log("Enter"); }
    void OnPointerExit(PointerEventData&) override { Log("Exit"); }
    void OnBeginDrag(PointerEventData&) override { Log("BeginDrag"); }
    void OnDrag(PointerEventData&) override { Log("Drag"); }
    void OnEndDrag(PointerEventData&) override { Log("EndDrag"); }
    int lastClickCount = 0;

private:
    // The prefix is the object's name, so a bubbled event shows which object handled it.
    void Log(const char* e) { g_events.push_back(name() + "." + e); }
};

// Only clicks: presses bubble past objects that do not handle them.
class ClickOnly : public Behaviour, public IPointerClickHandler {
public:
    void OnPointerClick(PointerEventData&) override { g_events.push_back(name() + ".Click"); }
};

class EventSystemTest : public uitest::UiTest {
protected:
    // The base fixture goes first, since the helpers below build on it. Image a covers 100 to 300
    // on both axes and b covers 500 to 700 in x, so no point hits both.
    void SetUp() override {
        UiTest::SetUp();
        g_events.clear();
        events = MakeEventSystem();
        canvas = MakeCanvas("Canvas");
        a = MakeImage("a", canvas, {100, 100}, {200, 200});
        b = MakeImage("b", canvas, {500, 100}, {200, 200});
        a->gameObject()->AddComponent<Recorder>();
        b->gameObject()->AddComponent<Recorder>();
    }
    // Feeds the position and runs one frame, so each call is a separate pointer move to the event
    // system.
    void Move(Vector2 p) {
        Input::FeedMousePosition(p);
        Step();
    }
    // The button stays down over later frames until Up feeds the release.
    void Down() {
        Input::FeedMouseButton(0, true);
        Step();
    }
    void Up() {
        Input::FeedMouseButton(0, false);
        Step();
    }
    // These point at objects of the current scene and are valid only until those are destroyed.
    // SetUp sets them afresh.
    EventSystem* events = nullptr;
    Canvas* canvas = nullptr;
    Image *a = nullptr, *b = nullptr;
};

using Events = std::vector<std::string>;

} // namespace

TEST_F(EventSystemTest, TapSendsEnterDownUpClickInOrder) {
    Click({150, 150});
    EXPECT_EQ(g_events, (Events{"a.Enter", "a.Down", "a.Up", "a.Click"}));
}

TEST_F(EventSystemTest, PressAndReleaseWithinOneFrameStillClick) {
    Input::FeedMousePosition({150, 150});
    // Both edges arrive before one Step. The button ends that frame as it began it, so looking at
    // its final state alone would miss the tap.
    Input::FeedMouseButton(0, true);
    Input::FeedMouseButton(0, false);
    Step();
    EXPECT_EQ(g_events, (Events{"a.Enter", "a.Down", "a.Up", "a.Click"}));
}

TEST_F(EventSystemTest, ReleasingElsewhereDoesNotClick) {
    events->SetPixelDragThreshold(100000); // keep this a press, not a drag
    Move({150, 150});
    Down();
    Move({550, 150});
    Up();
    // The release goes to a, which took the press, although the pointer is over b by then. With
    // the release elsewhere there is no click.
    EXPECT_EQ(g_events, (Events{"a.Enter", "a.Down", "a.Exit", "b.Enter", "a.Up"}));
}

TEST_F(EventSystemTest, DragPastTheThresholdEndsWithoutAClick) {
    Move({150, 150});
    Down();
    Move({155, 150}); // under the 10 pixel threshold
    // 25 pixels from the press is past the threshold, so the drag begins and sends its first Drag
    // in the same frame. The 5 pixel move before it sent nothing.
    Move({175, 150});
    Move({180, 150});
    Up();
    // The release comes before the end of the drag, and the drag has used up the click.
    EXPECT_EQ(g_events,
              (Events{"a.Enter", "a.Down", "a.BeginDrag", "a.Drag", "a.Drag", "a.Up", "a.EndDrag"}));

    g_events.clear();
    Move({150, 150});
    Down();
    Move({155, 150});
    Up();
    // No Enter this time, as the pointer never left a. A move of 5 pixels still counts as a click.
    EXPECT_EQ(g_events, (Events{"a.Down", "a.Up", "a.Click"}));
}

TEST_F(EventSystemTest, EventsBubbleToTheFirstAncestorThatHandlesThem) {
    // A plain image inside a button-like parent: the press goes to the parent.
    Image* icon = MakeImage("icon", b, {50, 50}, {50, 50});
    // The point lies inside icon, which covers 550 to 600 by 150 to 200, but icon has no handlers
    // and so b gets all four events.
    Click({560, 160});
    EXPECT_EQ(g_events, (Events{"b.Enter", "b.Down", "b.Up", "b.Click"}));

    // Under a parent that handles presses, a click-only child loses the press to it and gets no click;
    // under a plain parent it takes the press for its click.
    g_events.clear();
    icon->gameObject()->AddComponent<ClickOnly>();
    Click({560, 160});
    // No Enter here, because the pointer has stayed within b since the click before.
    EXPECT_EQ(g_events, (Events{"b.Down", "b.Up"}));
    g_events.clear();
    Image* plain = MakeImage("plain", canvas, {100, 600}, {200, 200});
    MakeImage("icon2", plain, {50, 50}, {50, 50})->gameObject()->AddComponent<ClickOnly>();
    Click({160, 660});
    // b hears that the pointer left. The child handles nothing but the click, so neither its enter
    // nor its press is logged.
    EXPECT_EQ(g_events, (Events{"b.Exit", "icon2.Click"}));
}

TEST_F(EventSystemTest, ButtonClicksOnlyWhileInteractable) {
    Image* img = MakeImage("button", canvas, {100, 600}, {200, 100});
    auto* button = img->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.Subscribe([&] { ++clicks; });
    Click({150, 650});
    EXPECT_EQ(clicks, 1);
    button->SetInteractable(false);
    // The button's own flag is off, so the count must stay at 1.
    Click({150, 650});
    EXPECT_EQ(clicks, 1);
    button->SetInteractable(true);
    auto* group = canvas->gameObject()->AddComponent<CanvasGroup>();
    // The button's own flag is true again here, so this shows that a group further up can switch
    // it off by itself.
    group->SetInteractable(false);
    Click({150, 650});
    EXPECT_EQ(clicks, 1);
    // The group's setting also shows in the button's state, without a change to the button's own
    // flag.
    EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Disabled);
    group->SetInteractable(true);
    Click({150, 650});
    EXPECT_EQ(clicks, 2);
}

TEST_F(EventSystemTest, AButtonThatSwitchesItsScreenOffByTouchIsSafe) {
    // The camp's battle button makes the whole camp, its event system too, inactive from its click.
    Image* img = MakeImage("button", canvas, {100, 600}, {200, 100});
    auto* button = img->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.Subscribe([&] {
        ++clicks;
        events->gameObject()->SetActive(false);
    });
    // Press and release fall in separate frames, so the click, and with it the switch-off, happens
    // in the second Step.
    Input::FeedTouchDown(0, {150, 650});
    Step();
    Input::FeedTouchUp(0, {150, 650});
    Step();
    EXPECT_EQ(clicks, 1);
    events->gameObject()->SetActive(true);
    // This click comes from the mouse, so it also shows that the event system takes input again
    // after being switched back on.
    Click({150, 650});
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(events->IsPointerOverGameObject(0)) << "the lifted finger was forgotten";
}

TEST_F(EventSystemTest, ButtonShowsPressedAndHighlightedStates) {
    Image* img = MakeImage("button", canvas, {100, 600}, {200, 100});
    auto* button = img->gameObject()->AddComponent<Button>();
    Move({150, 650});
    // Resting over the button without a press is enough for the highlight.
    EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Highlighted);
    Down();
    EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Pressed);
    // The state is also seen on the image, which takes the colour the button has set for it.
    EXPECT_EQ(img->transitionTint(), button->colors().pressedColor);
    Up();
    // The pointer has to leave as well as release, since over the button it would still be
    // highlighted.
    Move({900, 1500});
    EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Normal);
    EXPECT_EQ(img->transitionTint(), Color::white());
}

TEST_F(EventSystemTest, DoubleClickCountsClicksInARow) {
    auto* rec = a->GetComponent<Recorder>();
    Click({150, 150});
    // Follows the first click at once and at the same place, so it counts as the second in a row.
    Click({150, 150});
    EXPECT_EQ(rec->lastClickCount, 2);
    for (int i = 0; i < 30; ++i)
        Step(); // half a second
    // After the pause the row is broken and counting starts again at 1.
    Click({150, 150});
    EXPECT_EQ(rec->lastClickCount, 1);
}

TEST_F(EventSystemTest, PointerOverUiAndTouches) {
    Move({150, 150});
    EXPECT_TRUE(events->IsPointerOverGameObject());
    // This point is outside both images, so only the bare canvas is under it.
    Move({900, 1800});
    EXPECT_FALSE(events->IsPointerOverGameObject());

    Input::FeedTouchDown(0, {150, 150});
    // The second finger lands where there is no image, so each finger must be looked up by its own
    // id.
    Input::FeedTouchDown(1, {900, 1800});
    Step();
    // Asserted so that the reads of touches 0 and 1 stay in range. Index 2 is the first one past
    // the end and must throw.
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(events->IsPointerOverGameObject(0));
    EXPECT_FALSE(events->IsPointerOverGameObject(1));
    EXPECT_THROW(Input::GetTouch(2), std::out_of_range);

    Input::FeedTouchMove(0, {155, 150}); // under the drag threshold
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The change since the last frame: 155 - 150 = 5 in x. The second finger was fed nothing and
    // so is stationary.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(5, 0));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);

    g_events.clear();
    Input::FeedTouchUp(0, {155, 150});
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // A lifted finger is over nothing afterwards, so an Exit follows the click. The mouse stays
    // where it is after a click and gets none.
    EXPECT_EQ(g_events, (Events{"a.Up", "a.Click", "a.Exit"}));
    EXPECT_FALSE(events->IsPointerOverGameObject(0));
    // The ended touch can be read for one frame. The next step drops it and leaves the second
    // finger alone.
    Step();
    EXPECT_EQ(Input::touchCount(), 1);
}

TEST_F(EventSystemTest, MouseEdgesLastOneFrame) {
    Input::FeedMouseButton(0, true);
    Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    // With no new input the button is still held, but the down edge belongs to the frame before.
    Step();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    Input::FeedMouseButton(0, false);
    Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    // A button that was never fed reads as not pressed.
    EXPECT_FALSE(Input::GetMouseButtonDown(7));
}

TEST_F(EventSystemTest, DestroyingThePressedObjectMidPressIsSafe) {
    Move({150, 150});
    Down();
    // Destroyed between press and release, while the event system still has a as its pressed and
    // hovered object.
    world.DestroyImmediate(a->gameObject());
    Up();
    // The release finds no object to go to, so neither Up nor Exit is logged.
    EXPECT_EQ(g_events, (Events{"a.Enter", "a.Down"}));
    EXPECT_FALSE(events->IsPointerOverGameObject());
}

TEST_F(EventSystemTest, AClickThatSwitchesTheEventSystemOffIsSafeForMouseAndFinger) {
    Image* img = MakeImage("button", canvas, {100, 600}, {200, 100});
    auto* button = img->gameObject()->AddComponent<Button>();
    int clicks = 0;
    // As a battle button hiding the screen that holds the event system.
    button->onClick.Subscribe([&] {
        ++clicks;
        events->gameObject()->SetActive(false);
    });
    // The handler switches the event system off while it is still in the middle of sending this
    // click.
    Click({150, 650});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(events->IsPointerOverGameObject()) << "the pointers are forgotten";

    // Has to be active again before the finger is fed, or the touch would find no event system to
    // handle it.
    events->gameObject()->SetActive(true);
    Input::FeedTouchDown(0, {150, 650});
    Step();
    Input::FeedTouchUp(0, {150, 650});
    Step();
    EXPECT_EQ(clicks, 2);
    // The finger's click has switched it off once more.
    events->gameObject()->SetActive(true);
    Click({150, 650});
    EXPECT_EQ(clicks, 3) << "it works again once switched back on";
}

// The pointer rests over a; each change under it must reach the hover state in the next frame, as if the
// pointer had moved (the hit test is skipped only while nothing that decides it changed).
TEST_F(EventSystemTest, ARestingPointerFollowsChangesUnderIt) {
    // Each case holds one change to the scene and the events and hovered object that must follow
    // without any new input.
    struct Case {
        const char* what;
        std::function<void()> change;
        Events expected;     // an object switched off hears nothing
        std::string hovered; // "-" for nothing
    };
    // The lambdas capture this and not the images, so they read a, b and canvas when they are
    // called, after SetUp has put new objects there. The pointer rests at 250, 250 in pixels. At
    // half the resolution a covers only 50 to 150 pixels, so the resize case moves it out from
    // under the pointer.
    const std::vector<Case> cases = {
        {"switched off", [this] { a->gameObject()->SetActive(false); }, {}, "-"},
        {"moved away",
         [this] {
             a->rectTransform()->SetAnchoredPosition({700, 700});
         },
         {"a.Exit"},
         "-"},
        {"moved by its transform (a tween)",
         [this] {
             // Goes through the plain transform and not the anchored position, so the hover must
             // notice that path as well.
             a->transform()->SetLocalPosition({800, 800, 0});
         },
         {"a.Exit"},
         "-"},
        {"shrunk",
         [this] {
             a->rectTransform()->SetSizeDelta({10, 10});
         },
         {"a.Exit"},
         "-"},
        {"no longer a raycast target", [this] { a->SetRaycastTarget(false); }, {"a.Exit"}, "-"},
        {"its graphic disabled", [this] { a->SetEnabled(false); }, {"a.Exit"}, "-"},
        {"a group stops blocking",
         [this] { a->gameObject()->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false); },
         {"a.Exit"},
         "-"},
        {"covered by another moved over it",
         [this] {
             // Puts b on the very rect of a. It was made later under the same canvas, so it is on
             // top and takes the hover.
             b->rectTransform()->SetAnchoredPosition({100, 100});
         },
         {"a.Exit", "b.Enter"},
         "b"},
        {"covered by a new object",
         [this] {
             // Covers 200 to 300 on both axes, and so the pointer, and lies on top as the newest
             // child.
             MakeImage("c", canvas, {200, 200}, {100, 100})->gameObject()->AddComponent<Recorder>();
         },
         {"a.Exit", "c.Enter"},
         "c"},
        {"a plain parent grows over the pointer",
         [this] {
             // A holder without a graphic whose child fills it: only the holder's size changes.
             RectTransform* holder = MakeRect("holder", canvas, {0, 0}, {200, 200}, {0, 0}, {0, 0});
             // Anchored from corner to corner of the holder with no size of its own, so it is
             // empty while the holder is and grows with it.
             RectTransform* fill = MakeRect("fill", holder, {0, 0}, {0, 0}, {0, 0}, {0, 0});
             fill->SetAnchorMax({1, 1});
             fill->gameObject()->AddComponent<Image>();
             fill->gameObject()->AddComponent<Recorder>();
             // Lets the new objects be seen by one frame while they still have no area. What
             // follows then comes from the holder's size alone, which grows to cover 200 to 300.
             Step();
             holder->SetSizeDelta({100, 100});
         },
         {"a.Exit", "fill.Enter"},
         "fill"},
        {"the screen resized", [] { Screen::SetResolution(540, 960); }, {"a.Exit"}, "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case on a fresh canvas and event system.
        world.DestroyImmediate(canvas->gameObject());
        world.DestroyImmediate(events->gameObject());
        // The test framework calls these once per test, so the loop calls them by hand. The old
        // canvas and event system are destroyed first, while the pointers to them still hold.
        TearDown();
        SetUp();
        Move({250, 250});
        // A second frame without input lets the pointer come to rest, so the change below is all
        // that differs in the next one.
        Step();
        ASSERT_EQ(g_events, (Events{"a.Enter"}));
        g_events.clear();
        c.change();
        Step();
        EXPECT_EQ(g_events, c.expected);
        // -1 is the id of the mouse pointer. Fingers go by their own numbers from 0.
        const PointerEventData* mouse = events->GetPointer(-1);
        ASSERT_NE(mouse, nullptr);
        // Null when nothing is hovered, which the table writes as "-".
        GameObject* over = mouse->pointerEnter.get();
        EXPECT_EQ(over ? over->name() : std::string("-"), c.hovered);
        // And nothing more while the pointer keeps resting.
        g_events.clear();
        Step();
        EXPECT_TRUE(g_events.empty());
    }
}

// Moving a graphic that is not under the pointer changes nothing for the hover.
TEST_F(EventSystemTest, ARestingPointerIgnoresChangesElsewhere) {
    Move({150, 150});
    g_events.clear();
    b->rectTransform()->SetAnchoredPosition({600, 900});
    Step();
    // a is still hovered, so neither an Exit nor a second Enter may be sent.
    EXPECT_TRUE(g_events.empty());
    EXPECT_TRUE(events->IsPointerOverGameObject());
}
