/*
 * Rotates 7-bit bytes by a shift of either sign; opposite shifts undo each other.
 */
#include "game/platform/ByteShiftCodec.h"

std::string ByteShiftCodec::e(std::string_view bytes, int shift) {
    // C++ keeps the sign of a remainder, hence the added 128: -7 gives 121, and 104 becomes (104 +
    // 121) % 128 = 97.
    int step = ((shift % 128) + 128) % 128;
    std::string out(bytes);
    for (char& c : out) {
        auto b = static_cast<unsigned char>(c);
        if (b < 128)
            c = static_cast<char>((b + step) % 128);
    }
    return out;
}
