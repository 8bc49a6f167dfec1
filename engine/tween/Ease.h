#pragma once

namespace engine {

// Easing curves of tweens. OutQuad is what a tween uses unless told otherwise.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InBack,
    OutBack,
    InOutBack,
};

// Evaluates easing curves on normalised time.
class Easing {
public:
    static constexpr float kDefaultOvershoot = 1.70158f;

    // The eased fraction at t in [0, 1] (t outside is clamped). The back eases go past 1 (or below 0) by an
    // amount that grows with overshoot.
    static float Evaluate(Ease ease, float t, float overshoot = kDefaultOvershoot);
};

} // namespace engine
