/*
 * Provides a two-component float vector as a small value type, with arithmetic, length,
 * interpolation and angle helpers. Operations return new vectors, apart from the compound
 * assignments, which are written in terms of the binary operators. Functions that divide by a
 * length first test for very short vectors, so zero input gives a defined result.
 */
#pragma once
#include <cmath>

namespace engine {

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x, float y) : x(x), y(y) {}

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    // Component-wise product.
    constexpr Vector2 operator*(Vector2 o) const { return {x * o.x, y * o.y}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) { return *this = *this + o; }
    Vector2& operator-=(Vector2 o) { return *this = *this - o; }
    Vector2& operator*=(float s) { return *this = *this * s; }
    Vector2& operator/=(float s) { return *this = *this / s; }
    // Compares components exactly, with no tolerance for rounding.
    constexpr bool operator==(const Vector2&) const = default;
    // Any index other than 0 yields y, with no range check. It returns a copy, so components can't
    // be assigned through it.
    float operator[](int i) const { return i == 0 ? x : y; }

    // Avoids the square root, so prefer it for comparing lengths, against a squared limit.
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vector2 normalized() const {
        float m = magnitude();
        // Vectors of length 1e-5 or less become zero, so the result is not always of unit length.
        return m > 1e-5f ? *this / m : Vector2{};
    }

    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        return a + (b - a) * t;
    }
    static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDelta) {
        Vector2 d = target - current;
        float m = d.magnitude();
        // The second test prevents a division by zero when maxDelta is negative and the points
        // coincide. Otherwise, from (0, 0) towards (3, 4) by 2, the step is (3, 4) / 5 * 2 = (1.2,
        // 1.6).
        if (m <= maxDelta || m < 1e-6f)
            return target;
        return current + d / m * maxDelta;
    }
    // Unsigned angle between the two directions in degrees; 0 when either is zero.
    static float Angle(Vector2 from, Vector2 to) {
        // One root of the product replaces two separate lengths.
        float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
        if (denom < 1e-15f)
            return 0.0f;
        float c = Dot(from, to) / denom;
        // Rounding can take the cosine just outside -1..1, where acos returns NaN.
        c = c < -1 ? -1 : (c > 1 ? 1 : c);
        return std::acos(c) * 57.29578f;
    }
    // Angle from `from` to `to`, positive counter-clockwise.
    static float SignedAngle(Vector2 from, Vector2 to) {
        float a = Angle(from, to);
        // The sign comes from the 2D cross product: right to up gives 1 and so +90. Opposite
        // directions normally give 0 and so +180.
        return from.x * to.y - from.y * to.x < 0 ? -a : a;
    }
    // Works per component, so the result may equal neither input: (1, 5) and (3, 2) give (1, 2).
    static constexpr Vector2 Min(Vector2 a, Vector2 b) {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y};
    }
    static constexpr Vector2 Max(Vector2 a, Vector2 b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y};
    }
    // Turns v by 90 degrees counter-clockwise: (1, 0) becomes (0, 1).
    static constexpr Vector2 Perpendicular(Vector2 v) { return {-v.y, v.x}; }
    static Vector2 ClampMagnitude(Vector2 v, float maxLength) {
        float m = v.magnitude();
        // Keeps the direction: (3, 4) limited to 2.5 is scaled by 0.5 to (1.5, 2). The m > 0 test
        // prevents a division by zero if maxLength is negative.
        return m > maxLength && m > 0 ? v * (maxLength / m) : v;
    }

    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }
    static constexpr Vector2 up() { return {0, 1}; }
    static constexpr Vector2 down() { return {0, -1}; }
    static constexpr Vector2 left() { return {-1, 0}; }
    static constexpr Vector2 right() { return {1, 0}; }
};

// Lets the scalar stand on the left, which a member operator can't offer.
constexpr Vector2 operator*(float s, Vector2 v) {
    return v * s;
}

} // namespace engine
