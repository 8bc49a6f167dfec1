/*
 * Gathers stateless scalar functions for clamping, interpolation, wrapping, angles and smoothing.
 * The larger ones are built on the smaller: Repeat underlies PingPong and DeltaAngle, and
 * DeltaAngle underlies the angle versions of Lerp and MoveTowards. SmoothDamp is the one helper
 * with state, which the caller holds in the velocity argument.
 */
#pragma once
#include <cmath>
#include <limits>

namespace engine {

// Scalar helpers with the engine's usual semantics (angles in degrees, clamped interpolation).
struct Mathf {
    static constexpr float PI = 3.14159265358979f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();
    // Smallest positive float (denormal), as the engine defines it.
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();

    // The lower bound is tested first, and a NaN fails both comparisons and is returned unchanged.
    // Callers must pass min <= max.
    static constexpr float Clamp(float v, float min, float max) {
        return v < min ? min : (v > max ? max : v);
    }
    static constexpr int Clamp(int v, int min, int max) { return v < min ? min : (v > max ? max : v); }
    static constexpr float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Where v lies between a and b, clamped to 0..1; 0 when a equals b.
    static constexpr float InverseLerp(float a, float b, float v) {
        // The signs cancel when a > b, so reversed ranges work: (10, 0, 2.5) gives -7.5 / -10 =
        // 0.75.
        return a != b ? Clamp01((v - a) / (b - a)) : 0.0f;
    }
    // Equal within a tolerance that scales with the magnitude of the operands.
    static bool Approximately(float a, float b) {
        // The fixed floor keeps the tolerance above zero, so 0 equals 0 despite the strict
        // comparison. At 1000000 the tolerance is about 1, so a difference of 0.5 counts as equal.
        float scale = std::fmax(std::fabs(a), std::fabs(b));
        return std::fabs(b - a) < std::fmax(1e-6f * scale, 1.1754944e-38f * 8.0f);
    }
    static float MoveTowards(float current, float target, float maxDelta) {
        // Snapping when the remaining distance fits in one step prevents overshoot. A negative
        // maxDelta moves away from the target.
        if (std::fabs(target - current) <= maxDelta)
            return target;
        return current + Sign(target - current) * maxDelta;
    }
    // 1 for zero and positive values, -1 for negative ones.
    static constexpr float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
    static constexpr float Abs(float v) { return v < 0 ? -v : v; }
    static constexpr int Abs(int v) { return v < 0 ? -v : v; }
    // With a NaN operand the comparison is false, so Min and Max return b.
    static constexpr float Min(float a, float b) { return a < b ? a : b; }
    static constexpr float Max(float a, float b) { return a > b ? a : b; }
    static constexpr int Min(int a, int b) { return a < b ? a : b; }
    static constexpr int Max(int a, int b) { return a > b ? a : b; }
    static float Sqrt(float v) { return std::sqrt(v); }
    static float Pow(float v, float p) { return std::pow(v, p); }
    // The trigonometric wrappers work in radians, unlike the angle helpers below; convert with
    // Deg2Rad and Rad2Deg.
    static float Sin(float rad) { return std::sin(rad); }
    static float Cos(float rad) { return std::cos(rad); }
    static float Tan(float rad) { return std::tan(rad); }
    static float Atan2(float y, float x) { return std::atan2(y, x); }
    static float Floor(float v) { return std::floor(v); }
    static float Ceil(float v) { return std::ceil(v); }
    // Halves round to the even neighbour (2.5 -> 2, 3.5 -> 4).
    static float Round(float v) { return std::nearbyint(v); }
    // Floors before the cast because a cast alone truncates towards zero: -1.5 must give -2, not
    // -1. The result must fit in an int.
    static int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
    static int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
    static int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
    // v wrapped into [0, length).
    static float Repeat(float v, float length) {
        // Using floor makes negative input wrap upwards: -30 with length 360 gives -30 + 360 =
        // 330. The clamp absorbs rounding errors, and length must not be zero.
        return Clamp(v - std::floor(v / length) * length, 0.0f, length);
    }
    static float PingPong(float v, float length) {
        // Wraps over a full there-and-back period, then folds the second half back: v = 4 with
        // length 3 gives 3 - |4 - 3| = 2.
        v = Repeat(v, length * 2.0f);
        return length - std::fabs(v - length);
    }
    // Shortest signed difference between two angles in degrees, in (-180, 180].
    static float DeltaAngle(float current, float target) {
        float d = Repeat(target - current, 360.0f);
        // Going from 10 to 350 wraps to 340, which becomes -20, the shorter way round.
        return d > 180.0f ? d - 360.0f : d;
    }
    // The result is not wrapped: halfway from 350 to 10 is 360.
    static float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
    static float MoveTowardsAngle(float current, float target, float maxDelta) {
        float d = DeltaAngle(current, target);
        if (-maxDelta < d && d < maxDelta)
            return target;
        // Aims at current + d rather than target, so the step takes the short way: from 350
        // towards 10 by 5 gives 355.
        return MoveTowards(current, current + d, maxDelta);
    }
    static constexpr float SmoothStep(float from, float to, float t) {
        t = Clamp01(t);
        // The cubic 3t^2 - 2t^3 has zero slope at both ends; t = 0.25 becomes 0.15625. Here t is
        // the blend fraction, not a value between from and to.
        t = -2.0f * t * t * t + 3.0f * t * t;
        return to * t + from * (1.0f - t);
    }
    // Critically damped spring towards target; velocity carries the state between calls.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                            float maxSpeed = Infinity) {
        // The lower limit keeps the division for omega finite when smoothTime is zero or negative.
        smoothTime = Max(0.0001f, smoothTime);
        float omega = 2.0f / smoothTime;
        float x = omega * deltaTime;
        // A polynomial approximation of exp(-x), the decay over this time step.
        float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
        float change = current - target;
        float original = target;
        float maxChange = maxSpeed * smoothTime;
        // Limits the distance being smoothed, and thereby the speed. The target is then shifted to
        // match, which is why the real one was saved in original.
        change = Clamp(change, -maxChange, maxChange);
        target = current - change;
        float temp = (velocity + omega * change) * deltaTime;
        velocity = (velocity - omega * temp) * e;
        float out = target + (change + temp) * e;
        // Both sides agree when the result has passed the real target, or when current already
        // equals it and the result is not above it. Landing exactly on the target also leaves
        // velocity at zero.
        if ((original - current > 0.0f) == (out > original)) { // never overshoot
            out = original;
            velocity = deltaTime > 0 ? (out - original) / deltaTime : 0.0f;
        }
        return out;
    }
};

} // namespace engine
