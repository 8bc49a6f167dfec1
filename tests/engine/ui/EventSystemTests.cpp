#include <gtest/gtest.h>

#include <stdexcept>

#include "UiFixture.h"

using namespace engine;

namespace {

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
        lastClickCount = e.clickCount;
    }
    void OnPointerEnter(PointerEventData&) override { Log("Enter"); }
    void OnPointerExit(PointerEventData&) override { Log("Exit"); }
    void OnBeginDrag(PointerEventData&) override { Log("BeginDrag"); }
    void OnDrag(PointerEventData&) override { Log("Drag"); }
    void OnEndDrag(PointerEventData&) override { Log("EndDrag"); }
    int lastClickCount = 0;

private:
    void Log(const char* e) { g_events.push_back(name() + "." + e); }
};

// Only clicks: presses bubble past objects that do not handle them.
class ClickOnly : public Behaviour, public IPointerClickHandler {
public:
    void OnPointerClick(PointerEventData&) override { g_events.push_back(name() + ".Click"); }
};

class EventSystemTest : public uitest::UiTest {
protected:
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
    void Move(Vector2 p) {
        Input::FeedMousePosition(p);
        Step();
    }
    void Down() {
        Input::FeedMouseButton(0, true);
        Step();
    }
    void Up() {
        Input::FeedMouseButton(0, false);
        Step();
    }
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
    EXPECT_EQ(g_events, (Events{"a.Enter", "a.Down", "a.Exit", "b.Enter", "a.Up"}));
}

TEST_F(EventSystemTest, DragPastTheThresholdEndsWithoutAClick) {
    Move({150, 150});
    Down();
    Move({155, 150}); // under the 10 pixel threshold
    Move({175, 150});
    Move({180, 150});
    Up();
    EXPECT_EQ(g_events,
              (Events{"a.Enter", "a.Down", "a.BeginDrag", "a.Drag", "a.Drag", "a.Up", "a.EndDrag"}));

    g_events.clear();
    Move({150, 150});
    Down();
    Move({155, 150});
    Up();
    EXPECT_EQ(g_events, (Events{"a.Down", "a.Up", "a.Click"}));
}

TEST_F(EventSystemTest, EventsBubbleToTheFirstAncestorThatHandlesThem) {
    // A plain image inside a button-like parent: the press goes to the parent.
    Image* icon = MakeImage("icon", b, {50, 50}, {50, 50});
    Click({560, 160});
    EXPECT_EQ(g_events, (Events{"b.Enter", "b.Down", "b.Up", "b.Click"}));

    // Under a parent that handles presses, a click-only child loses the press to it and gets no click;
    // under a plain parent it takes the press for its click.
    g_events.clear();
    icon->gameObject()->AddComponent<ClickOnly>();
    Click({560, 160});
    EXPECT_EQ(g_events, (Events{"b.Down", "b.Up"}));
    g_events.clear();
    Image* plain = MakeImage("plain", canvas, {100, 600}, {200, 200});
    MakeImage("icon2", plain, {50, 50}, {50, 50})->gameObject()->AddComponent<ClickOnly>();
    Click({160, 660});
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
    Click({150, 650});
    EXPECT_EQ(clicks, 1);
    button->SetInteractable(true);
    auto* group = canvas->gameObject()->AddComponent<CanvasGroup>();
    group->SetInteractable(false);
    Click({150, 650});
    EXPECT_EQ(clicks, 1);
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
    Input::FeedTouchDown(0, {150, 650});
    Step();
    Input::FeedTouchUp(0, {150, 650});
    Step();
    EXPECT_EQ(clicks, 1);
    events->gameObject()->SetActive(true);
    Click({150, 650});
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(events->IsPointerOverGameObject(0)) << "the lifted finger was forgotten";
}

TEST_F(EventSystemTest, ButtonShowsPressedAndHighlightedStates) {
    Image* img = MakeImage("button", canvas, {100, 600}, {200, 100});
    auto* button = img->gameObject()->AddComponent<Button>();
    Move({150, 650});
    EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Highlighted);
    Down();
    EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Pressed);
    EXPECT_EQ(img->transitionTint(), button->colors().pressedColor);
    Up();
    Move({900, 1500});
    EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Normal);
    EXPECT_EQ(img->transitionTint(), Color::white());
}

TEST_F(EventSystemTest, DoubleClickCountsClicksInARow) {
    auto* rec = a->GetComponent<Recorder>();
    Click({150, 150});
    Click({150, 150});
    EXPECT_EQ(rec->lastClickCount, 2);
    for (int i = 0; i < 30; ++i)
        Step(); // half a second
    Click({150, 150});
    EXPECT_EQ(rec->lastClickCount, 1);
}

TEST_F(EventSystemTest, PointerOverUiAndTouches) {
    Move({150, 150});
    EXPECT_TRUE(events->IsPointerOverGameObject());
    Move({900, 1800});
    EXPECT_FALSE(events->IsPointerOverGameObject());

    Input::FeedTouchDown(0, {150, 150});
    Input::FeedTouchDown(1, {900, 1800});
    Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(events->IsPointerOverGameObject(0));
    EXPECT_FALSE(events->IsPointerOverGameObject(1));
    EXPECT_THROW(Input::GetTouch(2), std::out_of_range);

    Input::FeedTouchMove(0, {155, 150}); // under the drag threshold
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(5, 0));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);

    g_events.clear();
    Input::FeedTouchUp(0, {155, 150});
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(g_events, (Events{"a.Up", "a.Click", "a.Exit"}));
    EXPECT_FALSE(events->IsPointerOverGameObject(0));
    Step();
    EXPECT_EQ(Input::touchCount(), 1);
}

TEST_F(EventSystemTest, MouseEdgesLastOneFrame) {
    Input::FeedMouseButton(0, true);
    Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    Step();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    Input::FeedMouseButton(0, false);
    Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(7));
}

TEST_F(EventSystemTest, DestroyingThePressedObjectMidPressIsSafe) {
    Move({150, 150});
    Down();
    world.DestroyImmediate(a->gameObject());
    Up();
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
    Click({150, 650});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(events->IsPointerOverGameObject()) << "the pointers are forgotten";

    events->gameObject()->SetActive(true);
    Input::FeedTouchDown(0, {150, 650});
    Step();
    Input::FeedTouchUp(0, {150, 650});
    Step();
    EXPECT_EQ(clicks, 2);
    events->gameObject()->SetActive(true);
    Click({150, 650});
    EXPECT_EQ(clicks, 3) << "it works again once switched back on";
}
