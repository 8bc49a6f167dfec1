/*
 * Drives sliders, toggles and scroll views through their setters and through simulated pointer
 * input, then checks values, layout and notifications. The fixtures build an event system, a
 * canvas and, for scrolling, a masked viewport with one clickable row. Pointer tests feed a
 * position or button state and then step the world, because the widgets react during the step and
 * not when the input is fed. Expected numbers follow from the rectangles given to the helpers, so
 * changing a size or position means working them out again.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"

using namespace engine;

namespace {

class WidgetTest : public uitest::UiTest {
protected:
    // The base fixture is set up first; the event system and canvas are then built with its
    // helpers.
    void SetUp() override {
        UiTest::SetUp();
        events = MakeEventSystem();
        canvas = MakeCanvas("Canvas");
    }
    EventSystem* events = nullptr;
    Canvas* canvas = nullptr;
};

} // namespace

TEST_F(WidgetTest, SliderKeepsItsValueInRangeAndReportsOnlyChanges) {
    Image* track = MakeImage("track", canvas, {100, 100}, {400, 40});
    auto* slider = track->gameObject()->AddComponent<Slider>();
    std::vector<float> seen;
    slider->onValueChanged.Subscribe([&](float v) { seen.push_back(v); });
    slider->SetMaxValue(1500);
    struct Case {
        float set, expected;
    };
    // The maximum is 1500 and the minimum 0, so 2000 becomes 1500 and -5 becomes 0.
    for (Case c : {Case{700, 700}, Case{2000, 1500}, Case{-5, 0}, Case{-6, 0}, Case{750.25f, 750.25f}}) {
        slider->SetValue(c.set);
        EXPECT_FLOAT_EQ(slider->value(), c.expected) << c.set;
    }
    // Five sets give four reports: -6 also clamps to 0, which the slider already held.
    EXPECT_EQ(seen, (std::vector<float>{700, 1500, 0, 750.25f}));

    // Switching to whole numbers rounds the held 750.25 at once, without waiting for the next set.
    slider->SetWholeNumbers(true);
    EXPECT_FLOAT_EQ(slider->value(), 750);
    // Lowering the maximum below the value pulls the value down with it, and that counts as a
    // change to report.
    slider->SetMaxValue(500);
    EXPECT_FLOAT_EQ(slider->value(), 500);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 1);
    slider->SetValueWithoutNotify(250);
    // The last report is still the 500 from the lowered maximum; the silent set to 250 added
    // nothing.
    EXPECT_FLOAT_EQ(seen.back(), 500);
}

TEST_F(WidgetTest, SliderMovesItsFillAndFollowsThePointer) {
    Image* track = MakeImage("track", canvas, {100, 100}, {400, 40});
    auto* slider = track->gameObject()->AddComponent<Slider>();
    GameObject* fillGo = world.CreateGameObject("fill");
    fillGo->transform()->SetParent(track->transform(), false);
    auto* fill = RectTransform::Of(fillGo);
    // With no size of its own, the fill is exactly as wide as the span between its anchors.
    fill->SetSizeDelta({0, 0});
    fillGo->AddComponent<Image>()->SetRaycastTarget(false);
    slider->SetFillRect(fill);
    slider->SetMaxValue(10);
    slider->SetValue(2.5f);
    Canvas::ForceUpdateCanvases(world);
    // 2.5 of 10 puts the right anchor at 0.25, and a quarter of the 400-wide track is 100.
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.25f);
    EXPECT_FLOAT_EQ(fill->canvasRect().width, 100);

    // Pressing at three quarters of the track sets the value at once, dragging follows.
    Input::FeedMousePosition({400, 120});
    // The track runs from x 100 to 500, so 400 is (400 - 100) / 400 = 0.75 of the way, or 7.5.
    // Moving to 200 gives 0.25, or 2.5.
    Input::FeedMouseButton(0, true);
    Step();
    EXPECT_FLOAT_EQ(slider->value(), 7.5f);
    Input::FeedMousePosition({200, 120});
    Step();
    EXPECT_FLOAT_EQ(slider->value(), 2.5f);
    Input::FeedMouseButton(0, false);
    Step();

    // A filled image as the fill shows the value as its fill amount instead.
    fillGo->GetComponent<Image>()->SetType(Image::Type::Filled);
    slider->SetValue(4);
    EXPECT_FLOAT_EQ(fillGo->GetComponent<Image>()->fillAmount(), 0.4f);
}

TEST_F(WidgetTest, ToggleGroupKeepsOneOn) {
    auto* group = canvas->gameObject()->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::string> log;
    for (int i = 0; i < 3; ++i) {
        Image* img = MakeImage("t" + std::to_string(i), canvas, {100.0f + 200 * i, 100}, {100, 100});
        auto* t = img->gameObject()->AddComponent<Toggle>();
        t->SetGroup(group);
        // The index is captured by value because the callback outlives its turn of the loop, while
        // the log is shared by all three.
        t->onValueChanged.Subscribe(
            [&log, i](bool on) { log.push_back(std::to_string(i) + (on ? "+" : "-")); });
        toggles.push_back(t);
    }
    toggles[0]->SetIsOn(true);
    // The toggles start at x 100, 300 and 500 and are 100 wide, so 350 is the middle of the
    // second.
    Click({350, 150}); // t1
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_TRUE(toggles[1]->isOn());
    // The group switches the old toggle off before the new one reports that it is on.
    EXPECT_EQ(log, (std::vector<std::string>{"0+", "0-", "1+"}));
    // Clicking the one that is on leaves it on unless switching off is allowed.
    Click({350, 150});
    EXPECT_TRUE(toggles[1]->isOn());
    group->SetAllowSwitchOff(true);
    Click({350, 150});
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(WidgetTest, ToggleShowsItsCheckMarkOnlyWhileOn) {
    Image* box = MakeImage("box", canvas, {100, 100}, {100, 100});
    Image* check = MakeImage("check", box, {0, 0}, {100, 100});
    auto* toggle = box->gameObject()->AddComponent<Toggle>();
    toggle->SetGraphic(check);
    // The mark is hidden through its renderer alpha, and setting the graphic applies the current
    // off state at once.
    EXPECT_EQ(check->rendererAlpha(), 0);
    Click({150, 150}); // the check mark takes the hit and passes the click up
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(check->rendererAlpha(), 1);
}

namespace {

// A 400x400 viewport at (100, 100) over a 1000-high list pivoted at its top, 50-unit rows of buttons.
class ScrollTest : public WidgetTest {
protected:
    // The viewport's top edge is at 500, and the content hangs from it down to -500. The row
    // starts 900 above the content's bottom, so it covers heights 400 to 450 on the screen, where
    // the tests press it.
    void SetUp() override {
        WidgetTest::SetUp();
        Image* view = MakeImage("view", canvas, {100, 100}, {400, 400});
        view->gameObject()->AddComponent<RectMask2D>();
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        scroll->SetHorizontal(false);
        content = MakeRect("content", view, {0, 1}, {0, 0}, {400, 1000}, {0, 1});
        scroll->SetContent(content);
        row = MakeImage("row", content, {0, 900}, {400, 50});
        button = row->gameObject()->AddComponent<Button>();
        button->onClick.Subscribe([this] { ++clicks; });
        Canvas::ForceUpdateCanvases(world);
    }
    // The content's top edge is 500 when scrolled to the top and 1100 at the bottom, since 1000 -
    // 400 = 600 units are out of view.
    float ContentTop() { return content->canvasRect().yMax(); }
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    Image* row = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

} // namespace

TEST_F(ScrollTest, NormalisedPositionMapsTopToOneAndBottomToZero) {
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
    std::vector<Vector2> seen;
    scroll->onValueChanged.Subscribe([&](Vector2 p) { seen.push_back(p); });
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(ContentTop(), 500 + 600);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-5f);
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(ContentTop(), 500 + 300);
    // Each of the two position changes reports once.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NEAR(seen.back().y, 0.5f, 1e-5f);
}

TEST_F(ScrollTest, ClampedDragStopsAtTheEdgesAndTheRowUnderItDoesNotClick) {
    scroll->SetMovementType(ScrollRect::MovementType::Clamped);
    // Without inertia the content rests exactly where the drag leaves it, so the heights can be
    // compared exactly.
    scroll->SetInertia(false);
    // Press on the row, drag up by 200: the list moves, the row's button never clicks.
    Input::FeedMousePosition({200, 420});
    Input::FeedMouseButton(0, true);
    Step();
    Input::FeedMousePosition({200, 620});
    Step();
    // The pointer went from 420 to 620, which lifts the top edge from 500 to 700.
    EXPECT_FLOAT_EQ(ContentTop(), 700);
    Input::FeedMouseButton(0, false);
    Step();
    EXPECT_EQ(clicks, 0);
    // The drag also has to release the button's pressed look, not only cancel its click.
    EXPECT_NE(button->currentSelectionState(), Selectable::SelectionState::Pressed);

    // Dragging down further than the top holds the content at the top edge.
    Input::FeedMousePosition({200, 450});
    Input::FeedMouseButton(0, true);
    Step();
    Input::FeedMousePosition({200, 0});
    Step();
    Input::FeedMouseButton(0, false);
    Step();
    // The pointer fell by 450, which would put the top edge at 250; clamping stops it at 500.
    EXPECT_FLOAT_EQ(ContentTop(), 500);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
}

TEST_F(ScrollTest, ElasticPullSpringsBackAndInertiaSlowsDown) {
    // Pull the list 200 below its top edge, let go: it returns.
    Input::FeedMousePosition({200, 300});
    Input::FeedMouseButton(0, true);
    Step();
    Input::FeedMousePosition({200, 100});
    Step();
    // Following the pointer fully would put the top edge at 500 - 200 = 300, so a value between
    // 300 and 500 shows the pull was resisted.
    float pulled = ContentTop();
    EXPECT_LT(pulled, 500);
    EXPECT_GT(pulled, 300); // rubber band: less than the pointer moved
    Input::FeedMouseButton(0, false);
    Step();
    world.RunFor(2);
    EXPECT_NEAR(ContentTop(), 500, 0.5f);

    // A fling keeps moving after release and slows to a stop inside the limits.
    scroll->SetVelocity({0, 3000});
    Step();
    float a = ContentTop();
    Step();
    float b = ContentTop();
    EXPECT_GT(b, a);
    world.RunFor(5);
    // The velocity has to end at exactly zero and not merely fade, or the list would never come to
    // rest.
    EXPECT_EQ(scroll->velocity(), Vector2());
    EXPECT_LE(ContentTop(), 1100.5f);
}

TEST_F(ScrollTest, ATapOnARowStillClicks) {
    // The press and release share one spot inside the row, so no drag takes the click away.
    Click({200, 420});
    EXPECT_EQ(clicks, 1);
}
