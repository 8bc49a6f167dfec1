#pragma once
#include <cstdint>

namespace engine {

// The one seedable generator behind every random draw of the game, so a seeded run is reproducible.
class Random {
public:
    static void InitState(uint32_t seed);
    static uint32_t seed();
    // Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Float in [min, max].
    static float Range(float min, float max);
    static float value(); // [0, 1]
    static uint32_t NextUInt();
};

} // namespace engine
