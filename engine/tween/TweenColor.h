#pragma once

namespace engine {

// An RGBA colour as the tweens blend it, channels 0..1. Kept here until the engine has a shared colour type;
// the colour targets of the UI and sprite layers convert at their boundary.
struct TweenColor {
    float r = 1, g = 1, b = 1, a = 1;

    constexpr TweenColor() = default;
    constexpr TweenColor(float r, float g, float b, float a = 1) : r(r), g(g), b(b), a(a) {}
    constexpr bool operator==(const TweenColor&) const = default;

    static constexpr TweenColor LerpUnclamped(TweenColor x, TweenColor y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
};

} // namespace engine
