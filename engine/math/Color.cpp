/*
 * Turns float channels into bytes, clamped to 0..1 and rounded to nearest: 0.5 gives 127.5, so
 * 128.
 */
#include "engine/math/Color.h"

#include <cmath>

namespace engine {

namespace {
uint8_t ToByte(float v) {
    v = v < 0 ? 0 : (v > 1 ? 1 : v);
    return static_cast<uint8_t>(std::lround(v * 255.0f));
}
} // namespace

Color32 Color::ToColor32() const {
    return {ToByte(r), ToByte(g), ToByte(b), ToByte(a)};
}

} // namespace engine
