/*
 * Keeps one clock for the whole process, which BeginFrame advances and the getters read. The
 * totals are summed in double and narrowed to float on reading, so small steps are not lost from a
 * large sum.
 */
#include "engine/core/Time.h"

namespace engine {

namespace {
struct Clock {
    float delta = 0;
    float unscaledDelta = 0;
    float scale = 1;
    double time = 0;
    double realTime = 0;
    uint64_t frame = 0;
};
Clock g_clock;
} // namespace

float Time::deltaTime() {
    return g_clock.delta;
}
float Time::unscaledDeltaTime() {
    return g_clock.unscaledDelta;
}
float Time::timeScale() {
    return g_clock.scale;
}
void Time::SetTimeScale(float scale) {
    // NaN fails the comparison as well and becomes 0.
    g_clock.scale = scale > 0 ? scale : 0;
}
float Time::time() {
    return static_cast<float>(g_clock.time);
}
float Time::unscaledTime() {
    return static_cast<float>(g_clock.realTime);
}
float Time::realtimeSinceStartup() {
    return static_cast<float>(g_clock.realTime);
}
double Time::timeAsDouble() {
    return g_clock.time;
}
double Time::realtimeSinceStartupAsDouble() {
    return g_clock.realTime;
}
uint64_t Time::frameCount() {
    return g_clock.frame;
}

void Time::Reset() {
    g_clock = Clock{};
}

void Time::BeginFrame(float realDelta) {
    g_clock.frame++;
    g_clock.unscaledDelta = realDelta;
    g_clock.delta = realDelta * g_clock.scale;
    // With a real delta of 0.02 and a scale of 0.5, this gains 0.01 and realTime gains 0.02.
    g_clock.time += g_clock.delta;
    g_clock.realTime += realDelta;
}

} // namespace engine
