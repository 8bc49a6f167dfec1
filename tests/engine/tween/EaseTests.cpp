/*
 * Checks the easing curves as pure functions from time to progress. Hand-worked points fix the
 * shape of single curves, a sweep over the enum checks the ends that the curves must share, and a
 * last test varies the overshoot of the back curves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/tween/Ease.h"

using namespace engine;

namespace {

struct EasePoint {
    Ease ease;
    const char* name;
    float t;
    float expected;
};

} // namespace

TEST(Easing, KnownPoints) {
    // InBack at 0.5 with s = 1.70158 is (s + 1) * 0.125 - s * 0.25 = 0.3376975 - 0.425395 =
    // -0.0876975. OutBack is its mirror image, 1 + 0.0876975.
    const std::vector<EasePoint> cases = {
        {Ease::Linear, "Linear", 0.5f, 0.5f},
        {Ease::InQuad, "InQuad", 0.5f, 0.25f},
        {Ease::OutQuad, "OutQuad", 0.5f, 0.75f},
        {Ease::InOutQuad, "InOutQuad", 0.25f, 0.125f},
        {Ease::InOutQuad, "InOutQuad", 0.5f, 0.5f},
        {Ease::InOutQuad, "InOutQuad", 0.75f, 0.875f},
        {Ease::InCubic, "InCubic", 0.5f, 0.125f},
        {Ease::OutCubic, "OutCubic", 0.5f, 0.875f},
        {Ease::OutQuart, "OutQuart", 0.5f, 0.9375f},
        {Ease::OutSine, "OutSine", 0.5f, std::sqrt(0.5f)},
        // Back eases with the default overshoot 1.70158.
        {Ease::InBack, "InBack", 0.5f, -0.0876975f},
        {Ease::OutBack, "OutBack", 0.5f, 1.0876975f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 1e-5f) << c.name << " at " << c.t;
}

TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOneAndClampsTime) {
    // Walks the enum by number, so it relies on Linear being first, InOutBack last and no gaps
    // between; a curve added after InOutBack would not be tested.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBack); ++e) {
        Ease ease = static_cast<Ease>(e);
        EXPECT_FLOAT_EQ(Easing::Evaluate(ease, 0), 0) << e;
        EXPECT_FLOAT_EQ(Easing::Evaluate(ease, 1), 1) << e;
        EXPECT_FLOAT_EQ(Easing::Evaluate(ease, -0.5f), 0) << e;
        EXPECT_FLOAT_EQ(Easing::Evaluate(ease, 1.5f), 1) << e;
    }
}

TEST(Easing, BackOvershootFollowsItsParameter) {
    // OutBack goes past 1 before settling; the larger the overshoot, the further.
    float peakDefault = 0, peakLarge = 0;
    // The peak lies somewhere inside the curve, so it is searched for in steps of 0.01.
    for (float t = 0; t <= 1; t += 0.01f) {
        peakDefault = std::max(peakDefault, Easing::Evaluate(Ease::OutBack, t));
        peakLarge = std::max(peakLarge, Easing::Evaluate(Ease::OutBack, t, 3.0f));
    }
    EXPECT_GT(peakDefault, 1.05f);
    EXPECT_GT(peakLarge, peakDefault);
    // With no overshoot the back curves stay inside 0..1 (they become cubic).
    EXPECT_NEAR(Easing::Evaluate(Ease::OutBack, 0.5f, 0), Easing::Evaluate(Ease::OutCubic, 0.5f), 1e-6f);
    EXPECT_NEAR(Easing::Evaluate(Ease::InBack, 0.5f, 0), Easing::Evaluate(Ease::InCubic, 0.5f), 1e-6f);
    EXPECT_LT(Easing::Evaluate(Ease::InBack, 0.3f), 0) << "InBack first pulls back below 0";
}
