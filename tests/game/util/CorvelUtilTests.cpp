#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "game/util/CorvelUtil.h"

TEST(CorvelUtil, Md5MatchesTheRfc1321Suite) {
    struct Case {
        const char* text;
        const char* digest;
    };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CorvelUtil::Md5Sum(c.text), c.digest) << '"' << c.text << '"';
}

TEST(CorvelUtil, Md5HandlesPaddingBoundariesAndUtf8) {
    // 55, 56 and 64 bytes: the length field fits, just misses, and a whole extra block.
    EXPECT_EQ(CorvelUtil::Md5Sum(std::string(55, 'a')), "ef1772b6dff9a122358552954ad0df65");
    EXPECT_EQ(CorvelUtil::Md5Sum(std::string(56, 'a')), "3b0c8ac703f828b04c6c197006d17218");
    EXPECT_EQ(CorvelUtil::Md5Sum(std::string(64, 'a')), "014842d480b571495a4a0363793f7367");
    EXPECT_EQ(CorvelUtil::Md5Sum("城堡"), "6147e54ceb4ab0b7b8d4e18776a17ea8");
}

TEST(CorvelUtil, Base64MatchesTheRfc4648Suite) {
    struct Case {
        const char* plain;
        const char* encoded;
    };
    const Case cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CorvelUtil::Base64Encode(c.plain), c.encoded);
        EXPECT_EQ(CorvelUtil::Base64Decode(c.encoded), c.plain);
    }
}

TEST(CorvelUtil, Base64KeepsEveryByteAndSkipsWhiteSpace) {
    std::string bytes;
    for (int b = 0; b < 256; ++b)
        bytes += static_cast<char>(b);
    EXPECT_EQ(CorvelUtil::Base64Decode(CorvelUtil::Base64Encode(bytes)), bytes);
    EXPECT_EQ(CorvelUtil::Base64Encode("\xff\xfe"), "//4=");
    EXPECT_EQ(CorvelUtil::Base64Decode("Zm9v\r\nYmFy"), "foobar");
}

TEST(CorvelUtil, Base64RejectsWhatIsNotBase64) {
    for (const char* bad : {"Zg=", "Zm9v!", "Zg==Zg==", "=Zg=", "Z===", "Zm=v", "===="}) {
        SCOPED_TRACE(bad);
        std::string out = "kept";
        EXPECT_FALSE(CorvelUtil::TryBase64Decode(bad, out));
        EXPECT_EQ(out, "kept");
        try {
            CorvelUtil::Base64Decode(bad);
            ADD_FAILURE() << "no error for " << bad;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "invalid Base64 text");
        }
    }
}

TEST(CorvelUtil, ListHelpersAddAndRemoveOnlyOnce) {
    std::vector<int> list{1, 2, 2};
    CorvelUtil::AddNoContains(list, 2);
    CorvelUtil::AddNoContains(list, 3);
    EXPECT_EQ(list, (std::vector<int>{1, 2, 2, 3}));
    CorvelUtil::RemoveContains(list, 2);
    CorvelUtil::RemoveContains(list, 9);
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3}));
    auto copy = CorvelUtil::DeepClone(list);
    copy[0] = 7;
    EXPECT_EQ(list[0], 1);
}
