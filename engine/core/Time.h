#pragma once
#include <cstdint>

namespace engine {

// Frame time of the running world. Scaled delta = real delta x time scale (0 while paused).
class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float timeScale();
    static void SetTimeScale(float scale); // negative scales are taken as 0
    static float time();                   // scaled seconds since start-up
    static float unscaledTime();
    static float realtimeSinceStartup();
    static double timeAsDouble();
    static double realtimeSinceStartupAsDouble();
    static uint64_t frameCount();

    // Driven by the world only.
    static void Reset();
    static void BeginFrame(float realDelta);
};

} // namespace engine
