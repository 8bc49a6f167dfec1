/*
 * Two colour types, one with float channels for arithmetic and one with byte channels for storage,
 * and the conversions between them. Float arithmetic treats alpha like the other channels and does
 * not clamp, so results may leave 0..1 until ToColor32 cuts them back.
 */
#pragma once
#include <cstdint>

#include "engine/math/Vector4.h"

namespace engine {

// Declared ahead because Color returns it by value, while its own ToColor needs the whole of
// Color.
struct Color32;

// Linear RGBA with float channels, nominally 0..1.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float r, float g, float b, float a = 1.0f) : r(r), g(g), b(b), a(a) {}

    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    // Channel by channel, as for a tint: white leaves a colour unchanged, and two alphas of 0.5
    // give 0.25.
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator/(float s) const { return {r / s, g / s, b / s, a / s}; }
    // Exact comparison, so a computed colour can differ from a constant by rounding alone.
    constexpr bool operator==(const Color&) const = default;

    static constexpr Color Lerp(Color x, Color y, float t) {
        // Keeps the result between x and y: from 0.2 to 0.6, a t of 1.5 gives 0.6, where
        // LerpUnclamped gives 0.8.
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        return x + (y - x) * t;
    }
    static constexpr Color LerpUnclamped(Color x, Color y, float t) { return x + (y - x) * t; }
    // The same colour with another alpha.
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    // Perceived brightness (Rec. 601 weights).
    constexpr float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    constexpr Vector4 ToVector4() const { return {r, g, b, a}; }
    Color32 ToColor32() const;

    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    // Becomes the bytes 255, 235, 4 in ToColor32, not a pure 255, 255, 0.
    static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
    static constexpr Color cyan() { return {0, 1, 1, 1}; }
    static constexpr Color magenta() { return {1, 0, 1, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    static constexpr Color grey() { return gray(); }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
};

constexpr Color operator*(float s, Color c) {
    return c * s;
}

// RGBA with byte channels, as images store them.
struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 255;

    constexpr Color32() = default;
    constexpr Color32(uint8_t r, uint8_t g, uint8_t b, uint8_t a) : r(r), g(g), b(b), a(a) {}
    constexpr bool operator==(const Color32&) const = default;
    // Dividing by 255 maps the full byte to exactly 1, and ToColor32 rounds each channel back to
    // the byte it came from.
    constexpr Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
};

} // namespace engine
