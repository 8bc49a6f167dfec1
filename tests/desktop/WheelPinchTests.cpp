/*
 * Checks that the wheel turned with Ctrl held becomes a two-finger pinch in the engine's touch
 * input. Each test plays whole frames through Frame and then reads the latched touches, so it sees
 * what the game would see. Spreads are compared with WheelPinch's own constants.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "desktop/WheelPinch.h"
#include "engine/ui/Input.h"

namespace {

using desktop::WheelPinch;

// Measures along x only, and needs two touches to be down.
float FingerSpread() {
    const auto& t = engine::Input::touches();
    return std::fabs(t.at(1).position.x - t.at(0).position.x);
}

class WheelPinchTest : public ::testing::Test {
protected:
    // Touch state is static, so it is reset on both sides of a test to keep fingers from leaking
    // into the next.
    WheelPinchTest() { engine::Input::Reset(); }
    ~WheelPinchTest() override { engine::Input::Reset(); }

    // One frame of the window: the pinch's frame start, the events, then the game latches its input.
    template <typename Events> void Frame(Events events) {
        pinch.BeginFrame();
        events();
        engine::Input::Latch();
    }

    WheelPinch pinch;
    const engine::Vector2 pointer{540, 900};
};

TEST_F(WheelPinchTest, CtrlAndTheWheelPressTwoFingersThenSpreadThemAndLettingGoLiftsThem) {
    Frame([&] { EXPECT_TRUE(pinch.Wheel(1, pointer, true, false)); });
    ASSERT_EQ(engine::Input::touchCount(), 2);
    EXPECT_EQ(engine::Input::GetTouch(0).phase, engine::TouchPhase::Began);
    EXPECT_FLOAT_EQ(FingerSpread(), WheelPinch::kStartSpread);
    EXPECT_FLOAT_EQ((engine::Input::GetTouch(0).position.x + engine::Input::GetTouch(1).position.x) / 2, 540);

    // The first notch reaches the game on the next frame, after it saw the press.
    Frame([] {});
    EXPECT_EQ(engine::Input::GetTouch(0).phase, engine::TouchPhase::Moved);
    EXPECT_FLOAT_EQ(FingerSpread(), WheelPinch::kStartSpread + WheelPinch::kSpreadPerNotch);

    // With the fingers already down, the turn shows in the same frame. Notches add up: 1 - 3
    // leaves the spread two notches below its start.
    Frame([&] { pinch.Wheel(-3, pointer, true, false); });
    EXPECT_FLOAT_EQ(FingerSpread(), WheelPinch::kStartSpread - 2 * WheelPinch::kSpreadPerNotch);

    // The lift takes two frames: the touches are first seen as Ended, and are gone in the next.
    Frame([&] { pinch.End(); });
    EXPECT_EQ(engine::Input::GetTouch(0).phase, engine::TouchPhase::Ended);
    Frame([] {});
    EXPECT_EQ(engine::Input::touchCount(), 0);
    EXPECT_FALSE(pinch.active());
}

TEST_F(WheelPinchTest, TheSpreadStaysWithinItsLimits) {
    Frame([&] { pinch.Wheel(1, pointer, true, false); });
    Frame([&] { pinch.Wheel(-1000, pointer, true, false); });
    Frame([] {});
    EXPECT_FLOAT_EQ(FingerSpread(), WheelPinch::kMinSpread);
    // Turning past a limit is not remembered: if it were, 1 - 1000 + 1000 would end one notch
    // above the start spread.
    Frame([&] { pinch.Wheel(1000, pointer, true, false); });
    EXPECT_FLOAT_EQ(FingerSpread(), WheelPinch::kMaxSpread);
}

TEST_F(WheelPinchTest, WithoutCtrlOrWhileTheMouseButtonPressesTheWheelIsNoPinch) {
    Frame([&] {
        EXPECT_FALSE(pinch.Wheel(1, pointer, false, false));
        EXPECT_FALSE(pinch.Wheel(1, pointer, true, true));
    });
    EXPECT_EQ(engine::Input::touchCount(), 0);
    EXPECT_FALSE(pinch.active());
    pinch.End(); // nothing to lift
    Frame([] {});
    EXPECT_EQ(engine::Input::touchCount(), 0);
}

} // namespace
