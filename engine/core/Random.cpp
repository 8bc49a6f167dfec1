/*
 * Draws integers and floats from one shared Mersenne Twister, so the order of calls, as well as
 * the seed, decides each result.
 */
#include "engine/core/Random.h"

#include <random>

namespace engine {

namespace {
uint32_t g_seed = 5489u;
std::mt19937& Engine() {
    static std::mt19937 engine(g_seed);
    return engine;
}
} // namespace

void Random::InitState(uint32_t seed) {
    g_seed = seed;
    Engine().seed(seed);
}

uint32_t Random::seed() {
    return g_seed;
}
uint32_t Random::NextUInt() {
    return Engine()();
}

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty range takes no draw, so the sequence does not advance.
    if (maxExclusive <= minInclusive)
        return minInclusive;
    // Our own mapping instead of std::uniform_int_distribution keeps draws identical across standard
    // libraries.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Scales 32 bits to [0, span): with span 10, a draw of 2147483648 gives 5.
    uint64_t r = (static_cast<uint64_t>(NextUInt()) * span) >> 32;
    return static_cast<int>(minInclusive + static_cast<int64_t>(r));
}

float Random::value() {
    return static_cast<float>(NextUInt() / 4294967295.0);
}

float Random::Range(float min, float max) {
    return min + (max - min) * value();
}

} // namespace engine
