#pragma once
#include <string>
#include <string_view>

// The light obfuscation the API server applies to its answers: every 7-bit byte moves by a fixed shift,
// wrapping around within 0..127.
class ByteShiftCodec {
public:
    // Shared with the server; changing it breaks every encrypted answer.
    static constexpr int SHIFT = 7;

    // Each byte b below 128 becomes (b + shift) modulo 128, wrapped into 0..127. Bytes of 128 and above
    // (the inner bytes of multi-byte UTF-8 characters) pass unchanged, so any UTF-8 text comes back whole.
    static std::string e(std::string_view bytes, int shift);
    // Decodes a text the server encoded (shift by minus SHIFT).
    static std::string eud(std::string_view text) { return e(text, -SHIFT); }
    // Encodes as the server does (shift by plus SHIFT).
    static std::string eudd(std::string_view text) { return e(text, SHIFT); }
};
