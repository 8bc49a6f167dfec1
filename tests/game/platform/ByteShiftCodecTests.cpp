#include <gtest/gtest.h>

#include <string>

#include "game/platform/ByteShiftCodec.h"

TEST(ByteShiftCodec, ShiftsAndWrapsWithinSevenBits) {
    EXPECT_EQ(ByteShiftCodec::e("A", 1), "B");
    EXPECT_EQ(ByteShiftCodec::e("\x7f", 1), std::string(1, '\0'));  // 127 + 1 wraps to 0
    EXPECT_EQ(ByteShiftCodec::e(std::string(1, '\0'), -1), "\x7f"); // and back below 0
    EXPECT_EQ(ByteShiftCodec::e("z", 10), std::string(1, '\x04'));  // (122 + 10) mod 128
    EXPECT_EQ(ByteShiftCodec::e("A", 128 + 1), "B");                // shifts beyond a lap
    EXPECT_EQ(ByteShiftCodec::e("A", -127), "B");
}

TEST(ByteShiftCodec, DecodingUndoesEncoding) {
    std::string ascii;
    for (int b = 0; b < 128; ++b)
        ascii += static_cast<char>(b);
    const std::string texts[] = {"", "{\"code\":0,\"data\":{\"ts\":1700000000}}", ascii, "城堡 defence ✓"};
    for (const std::string& text : texts) {
        std::string encoded = ByteShiftCodec::eudd(text);
        EXPECT_EQ(ByteShiftCodec::eud(encoded), text);
        if (!text.empty()) {
            EXPECT_NE(encoded, text);
        }
    }
}

TEST(ByteShiftCodec, MultiByteCharactersPassUnchanged) {
    // Shifting the high bytes would fold them into ASCII and lose the character for good.
    EXPECT_EQ(ByteShiftCodec::eudd("\xe5\x9f\x8e"), "\xe5\x9f\x8e");
    EXPECT_EQ(ByteShiftCodec::eudd("a\xc3\xa9"), ByteShiftCodec::e("a", ByteShiftCodec::SHIFT) + "\xc3\xa9");
}
