/*
 * Turns a time fraction into an eased fraction with closed formulas, one switch case for each
 * curve. Evaluate keeps no state, so it can be asked for times in any order, as a tween playing
 * backwards does.
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace engine {

namespace {
constexpr float kHalfPi = 1.57079632679f;
constexpr float kPi = 3.14159265359f;
} // namespace

float Easing::Evaluate(Ease ease, float t, float overshoot) {
    // Both ends return exactly 0 and 1, with no rounding left over from cos or sin.
    if (t <= 0)
        return 0;
    if (t >= 1)
        return 1;
    const float s = overshoot;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1 - std::cos(t * kHalfPi);
    case Ease::OutSine:
        return std::sin(t * kHalfPi);
    case Ease::InOutSine:
        return -0.5f * (std::cos(kPi * t) - 1);
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return -t * (t - 2);
    case Ease::InOutQuad:
        return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic: {
        float u = t - 1;
        return u * u * u + 1;
    }
    case Ease::InOutCubic: {
        if (t < 0.5f)
            return 4 * t * t * t;
        // u runs from -1 to 0 here, so the result climbs from 0.5 to 1 and meets the first half at
        // 4 * 0.125 = 0.5.
        float u = 2 * t - 2;
        return 0.5f * u * u * u + 1;
    }
    case Ease::InQuart:
        return t * t * t * t;
    case Ease::OutQuart: {
        float u = t - 1;
        return 1 - u * u * u * u;
    }
    case Ease::InOutQuart: {
        if (t < 0.5f)
            return 8 * t * t * t * t;
        float u = t - 1;
        return 1 - 8 * u * u * u * u;
    }
    case Ease::InBack:
        // Below 0 while t < s / (s + 1), about 0.63 at the default overshoot.
        return t * t * ((s + 1) * t - s);
    case Ease::OutBack: {
        float u = t - 1;
        return u * u * ((s + 1) * u + s) + 1;
    }
    case Ease::InOutBack: {
        // Each half is scaled by 0.5, which also halves its overshoot; the larger factor makes up
        // for part of that.
        float s2 = s * 1.525f;
        float u = t * 2;
        if (u < 1)
            return 0.5f * (u * u * ((s2 + 1) * u - s2));
        u -= 2;
        return 0.5f * (u * u * ((s2 + 1) * u + s2) + 2);
    }
    }
    return t;
}

} // namespace engine
