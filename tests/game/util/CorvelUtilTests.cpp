/*
 * Checks a mixed set of static helpers: MD5 and Base64 against published vectors, list edits,
 * reading a picture's size, and changing colour, sorting, scale and outlines on components.
 * Helpers that work on plain values are called directly, while those that touch game objects run
 * in a fixture that owns a World. Picture bytes are built in memory and either handed straight to
 * the size reader or written to a temporary content folder from which the sprite loader reads.
 * Larger groups of inputs are tables walked by one loop.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/util/CorvelUtil.h"
#include "support/LogCapture.h"

namespace {

// The first bytes of a PNG: signature and the IHDR chunk (its CRC is not checked by a size reader).
std::string PngHeader(uint32_t width, uint32_t height, unsigned char colorType = 6) {
    std::string bytes("\x89PNG\r\n\x1a\n", 8);
    // PNG stores its numbers with the highest byte first: 640 is 0x280 and becomes 00 00 02 80.
    auto be32 = [&](uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes += static_cast<char>((v >> shift) & 0xff);
    };
    // Length of the IHDR data: width 4, height 4, then bit depth, colour type and three more
    // single bytes, 13 in all.
    be32(13);
    bytes += "IHDR";
    be32(width);
    be32(height);
    bytes += static_cast<char>(8);
    bytes += static_cast<char>(colorType);
    // Compression, filter and interlace methods, each 0. The count is passed because a literal of
    // zero bytes would be read as an empty string.
    bytes += std::string(3, '\0');
    be32(0); // CRC
    return bytes;
}

// A JPEG start: SOI, an APP0 segment to walk over, then a baseline frame header.
std::string JpegHeader(uint16_t width, uint16_t height) {
    std::string bytes = "\xff\xd8";
    // The length 0x0010 counts itself but not the marker: 2 + 16 = 18 bytes. The explicit 18 keeps
    // the zero bytes, at which a plain literal would end.
    bytes += std::string("\xff\xe0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 18);
    // Marker FF C0, then the frame length 0x0011 = 17 and a sample precision of 8 bits.
    bytes += std::string("\xff\xff\xc0\x00\x11\x08", 6); // a fill byte before the marker
    // A JPEG frame gives the height before the width, the reverse of PNG, in two bytes each: 1024
    // is 04 00.
    bytes += static_cast<char>(height >> 8);
    bytes += static_cast<char>(height & 0xff);
    bytes += static_cast<char>(width >> 8);
    bytes += static_cast<char>(width & 0xff);
    // Fills up the frame's 17 bytes: 2 for the length, 1 for the precision, 4 for the size, and
    // these 10.
    bytes += std::string(10, '\x01');
    return bytes;
}

// A throw-away content folder holding binary resources.
class PictureContent {
public:
    // The content path is process-wide, so the old one is saved here before the body replaces it
    // and is put back by the destructor.
    PictureContent() : previous_(engine::Application::contentPath()) {
        // The process id keeps test programs that run at the same time out of each other's
        // folders.
        dir_ = std::filesystem::temp_directory_path() / ("cd-pictures-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_ / "Textures");
        engine::Application::SetContentPath(dir_.string());
    }
    ~PictureContent() {
        engine::Application::SetContentPath(previous_);
        // With an error_code, remove_all reports a failure instead of throwing out of the
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    void Write(const std::string& file, const std::string& bytes) const {
        // The temporary stream closes at the end of this statement, so the bytes are written out
        // when Write returns. Binary mode keeps line-end bytes as they are.
        std::ofstream(dir_ / file, std::ios::binary) << bytes;
    }

private:
    std::string previous_;
    std::filesystem::path dir_;
};

void ExpectColor(engine::Color actual, engine::Color expected) {
    EXPECT_FLOAT_EQ(actual.r, expected.r);
    EXPECT_FLOAT_EQ(actual.g, expected.g);
    EXPECT_FLOAT_EQ(actual.b, expected.b);
    EXPECT_FLOAT_EQ(actual.a, expected.a);
}

} // namespace

TEST(CorvelUtil, Md5MatchesTheRfc1321Suite) {
    struct Case {
        const char* text;
        const char* digest;
    };
    // The last two inputs, 62 and 80 bytes, need a second 64-byte block once the padding is added.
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
    // Padding takes one marker byte and eight length bytes: 55 + 9 = 64 fills one block, 56 + 9 =
    // 65 spills into a second.
    EXPECT_EQ(CorvelUtil::Md5Sum(std::string(56, 'a')), "3b0c8ac703f828b04c6c197006d17218");
    EXPECT_EQ(CorvelUtil::Md5Sum(std::string(64, 'a')), "014842d480b571495a4a0363793f7367");
    // The digest is taken over the UTF-8 bytes, six for these two characters.
    EXPECT_EQ(CorvelUtil::Md5Sum("城堡"), "6147e54ceb4ab0b7b8d4e18776a17ea8");
}

TEST(CorvelUtil, Base64MatchesTheRfc4648Suite) {
    struct Case {
        const char* plain;
        const char* encoded;
    };
    // One byte left over gives two padding signs, two bytes give one, and a full group of three
    // gives none.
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
    // Built in a loop because the first byte is zero, which would end a literal. The 256 bytes are
    // 85 groups of three and one more, so padding is covered as well.
    std::string bytes;
    for (int b = 0; b < 256; ++b)
        bytes += static_cast<char>(b);
    EXPECT_EQ(CorvelUtil::Base64Decode(CorvelUtil::Base64Encode(bytes)), bytes);
    // The 16 bits split into 111111, 111111 and 1110 filled up to 111000: 63, 63 and 56, which are
    // '/', '/' and '4' in the standard alphabet.
    EXPECT_EQ(CorvelUtil::Base64Encode("\xff\xfe"), "//4=");
    EXPECT_EQ(CorvelUtil::Base64Decode("Zm9v\r\nYmFy"), "foobar");
}

TEST(CorvelUtil, Base64RejectsWhatIsNotBase64) {
    // In turn: padding one sign short, a foreign character, text after the padding, padding in
    // front, a single character whose 6 bits cannot make a byte, padding inside a group, and
    // padding alone.
    for (const char* bad : {"Zg=", "Zm9v!", "Zg==Zg==", "=Zg=", "Z===", "Zm=v", "===="}) {
        SCOPED_TRACE(bad);
        // The preset value shows that a failed decode leaves the output untouched.
        std::string out = "kept";
        EXPECT_FALSE(CorvelUtil::TryBase64Decode(bad, out));
        EXPECT_EQ(out, "kept");
        try {
            CorvelUtil::Base64Decode(bad);
            // Reached only when nothing was thrown; an exception of another type is not caught
            // here and fails the test as well.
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
    // The duplicate 2 that was there from the start stays: adding checks for the new value and
    // does not tidy the list.
    EXPECT_EQ(list, (std::vector<int>{1, 2, 2, 3}));
    CorvelUtil::RemoveContains(list, 2);
    CorvelUtil::RemoveContains(list, 9);
    // Only one of the two 2s goes, and removing the absent 9 changes nothing.
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3}));
    auto copy = CorvelUtil::DeepClone(list);
    copy[0] = 7;
    EXPECT_EQ(list[0], 1);
}

TEST(CorvelUtil, ImageSizeComesFromThePngOrJpegHeader) {
    struct Case {
        const char* what;
        std::string bytes;
        bool ok;
        int width, height;
    };
    const std::string png = PngHeader(640, 360);
    // 70000 does not fit in 16 bits, so the upper bytes of a PNG size must be read too. Twenty
    // bytes of PNG are the signature 8, length 4, type 4 and width 4, with no height. PNG allows
    // sizes up to 2^31 - 1, and 0x80000000 is one more. The JPEG cut at 22 has its start marker 2,
    // the segment 18 and two FF bytes, but no frame marker.
    const Case cases[] = {
        {"png", png, true, 640, 360},
        {"opaque png", PngHeader(3, 70000, 2), true, 3, 70000},
        {"jpeg after an app segment", JpegHeader(1024, 768), true, 1024, 768},
        {"png cut inside its header", png.substr(0, 20), false, 0, 0},
        {"png of zero width", PngHeader(0, 5), false, 0, 0},
        {"png beyond the format's limit", PngHeader(0x80000000u, 5), false, 0, 0},
        {"jpeg cut before its frame", JpegHeader(8, 8).substr(0, 22), false, 0, 0},
        {"jpeg scan before any frame", std::string("\xff\xd8\xff\xda\x00\x02", 6), false, 0, 0},
        {"text", "not a picture at all", false, 0, 0},
        {"empty", "", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Preset to values no case expects, so a reader that returned true without writing would
        // be noticed. After a failure the two are not checked.
        int width = -1, height = -1;
        EXPECT_EQ(CorvelUtil::ReadImageSize(c.bytes, width, height), c.ok);
        if (c.ok) {
            EXPECT_EQ(width, c.width);
            EXPECT_EQ(height, c.height);
        }
    }
}

TEST(CorvelUtil, LoadTexture2DToSpriteMakesAWholePictureSprite) {
    PictureContent content;
    // The 64 filler bytes are not image data, so loading can depend on nothing past the header.
    // The name passed to the loader has no extension.
    content.Write("Textures/banner.png", PngHeader(256, 128) + std::string(64, '\x7f'));
    content.Write("Textures/notes.png", "plain text with a picture's name");

    auto sprite = CorvelUtil::LoadTexture2DToSprite("Textures/banner", true);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->id(), "Textures/banner");
    EXPECT_FLOAT_EQ(sprite->size().x, 256);
    EXPECT_FLOAT_EQ(sprite->size().y, 128);
    EXPECT_FLOAT_EQ(sprite->pivot().x, 0.5f);
    EXPECT_FLOAT_EQ(sprite->pivot().y, 0.5f);
    EXPECT_FLOAT_EQ(sprite->pixelsPerUnit(), 100);
    // In world units: 256 pixels / 100 pixels per unit = 2.56.
    EXPECT_FLOAT_EQ(sprite->bounds().x, 2.56f);

    LogCapture capture;
    // A missing file, a file that is no picture and a path leading out of the content folder each
    // give null; for the first two the log must name the resource.
    EXPECT_EQ(CorvelUtil::LoadTexture2DToSprite("Textures/missing", false), nullptr);
    EXPECT_EQ(CorvelUtil::LoadTexture2DToSprite("Textures/notes", false), nullptr);
    EXPECT_EQ(CorvelUtil::LoadTexture2DToSprite("../outside", false), nullptr);
    EXPECT_TRUE(capture.Contains("Textures/missing"));
    EXPECT_TRUE(capture.Contains("Textures/notes"));
}

class CorvelUtilWorldTest : public ::testing::Test {
protected:
    // The sprite lookup is static and would stay in place for later tests, so it is cleared even
    // after tests that never set one.
    void TearDown() override { engine::Image::SetSpriteLookup(nullptr); }
    engine::World world;
};

TEST_F(CorvelUtilWorldTest, SetAlphaKeepsTheColour) {
    engine::GameObject* go = engine::GameObject::Create("label");
    auto* sprite = go->AddComponent<engine::SpriteRenderer>();
    auto* text = go->AddComponent<engine::TextMesh>();
    sprite->SetColor({0.2f, 0.4f, 0.6f, 1});
    text->SetColor({1, 0.5f, 0, 0.3f});
    CorvelUtil::SetAlpha(sprite, 0.25f);
    CorvelUtil::SetAlpha(text, 1);
    ExpectColor(sprite->color(), {0.2f, 0.4f, 0.6f, 0.25f});
    ExpectColor(text->color(), {1, 0.5f, 0, 1});
    // The cast picks the overload; a bare nullptr would fit several pointer types and not compile.
    CorvelUtil::SetAlpha(static_cast<engine::SpriteRenderer*>(nullptr), 0.5f); // nothing to fade
    CorvelUtil::SetAlpha(static_cast<engine::TextMesh*>(nullptr), 0.5f);
}

TEST_F(CorvelUtilWorldTest, SetColorTakesTheAlphaOrTheColourTextsOwn) {
    engine::GameObject* go = engine::GameObject::Create("label");
    auto* sprite = go->AddComponent<engine::SpriteRenderer>();
    auto* text = go->AddComponent<engine::TextMesh>();
    // With a Color the separate alpha wins over the colour's own: 1 becomes 0.5 here, and 0.2
    // becomes 0.8 below.
    CorvelUtil::SetColor(sprite, engine::Color{1, 0, 0, 1}, 0.5f);
    ExpectColor(sprite->color(), {1, 0, 0, 0.5f});
    CorvelUtil::SetColor(text, engine::Color{0, 1, 0, 0.2f}, 0.8f);
    ExpectColor(text->color(), {0, 1, 0, 0.8f});

    // With a text the alpha argument is ignored. The last two digits 80 are 128, so alpha is 128 /
    // 255, about 0.5, and not 1.
    CorvelUtil::SetColor(sprite, "#0000FF80", 1.0f);
    ExpectColor(sprite->color(), {0, 0, 1, 128 / 255.0f});
    // Six digits carry no alpha and mean opaque, whatever the argument says.
    CorvelUtil::SetColor(text, "#FFFFFF", 0.1f);
    ExpectColor(text->color(), {1, 1, 1, 1});

    LogCapture capture;
    // Five digits are no colour: the text keeps its last colour and the log names the bad input.
    CorvelUtil::SetColor(text, "#12345", 0.5f);
    ExpectColor(text->color(), {1, 1, 1, 1});
    EXPECT_TRUE(capture.Contains("#12345"));
    CorvelUtil::SetColor(static_cast<engine::SpriteRenderer*>(nullptr), "#FFFFFF", 1);
}

TEST_F(CorvelUtilWorldTest, SortingGoesToTheGroupBeforeTheRenderer) {
    engine::GameObject* unit = engine::GameObject::Create("unit");
    auto* renderer = unit->AddComponent<engine::SpriteRenderer>();
    // Renderer and group get different values, so the checks can tell which of them was read or
    // changed.
    renderer->SetSortingLayerName("Effects");
    renderer->SetSortingOrder(7);
    auto* group = unit->AddComponent<engine::SortingGroup>();
    group->SetSortingLayerName("Units");
    group->SetSortingOrder(3);

    std::string layer;
    int order = -1;
    EXPECT_TRUE(CorvelUtil::GetSortingLayerAndOrder(unit, layer, order));
    EXPECT_EQ(layer, "Units");
    EXPECT_EQ(order, 3);
    // The setters return the layer that was replaced, so a caller can restore it: "Units" here,
    // then the "UI" just set.
    EXPECT_EQ(CorvelUtil::SetSortingLayer(unit, "UI"), std::optional<std::string>("Units"));
    EXPECT_EQ(CorvelUtil::SetSortingLayerAndOrder(unit, "Top", 9), std::optional<std::string>("UI"));
    CorvelUtil::SetSortingOrder(unit, 11);
    EXPECT_EQ(group->sortingLayerName(), "Top");
    EXPECT_EQ(group->sortingOrder(), 11);
    EXPECT_EQ(renderer->sortingLayerName(), "Effects") << "the renderer is left alone under a group";
    EXPECT_EQ(renderer->sortingOrder(), 7);

    engine::GameObject* flag = engine::GameObject::Create("flag");
    auto* flagRenderer = flag->AddComponent<engine::SpriteRenderer>();
    // Without a group the renderer itself is used, and a new one starts on the "Default" layer.
    EXPECT_EQ(CorvelUtil::SetSortingLayerAndOrder(flag, "Units", 4), std::optional<std::string>("Default"));
    CorvelUtil::SetSortingOrder(flag, 5);
    EXPECT_TRUE(CorvelUtil::GetSortingLayerAndOrder(flag, layer, order));
    EXPECT_EQ(layer, "Units");
    EXPECT_EQ(order, 5);
    EXPECT_EQ(flagRenderer->sortingLayerName(), "Units");

    // Neither a group nor a sprite renderer (a text mesh does not count), or no object at all.
    engine::GameObject* bare = engine::GameObject::Create("bare");
    bare->AddComponent<engine::TextMesh>()->SetSortingLayerName("UI");
    for (engine::GameObject* item : {bare, static_cast<engine::GameObject*>(nullptr)}) {
        // Stale values go in because a failed read must still overwrite both outputs, with
        // "Default" and 0. The setters answer nullopt, which differs from having replaced a layer.
        layer = "stale";
        order = 42;
        EXPECT_FALSE(CorvelUtil::GetSortingLayerAndOrder(item, layer, order));
        EXPECT_EQ(layer, "Default");
        EXPECT_EQ(order, 0);
        EXPECT_EQ(CorvelUtil::SetSortingLayer(item, "Units"), std::nullopt);
        EXPECT_EQ(CorvelUtil::SetSortingLayerAndOrder(item, "Units", 1), std::nullopt);
        CorvelUtil::SetSortingOrder(item, 1);
    }
    EXPECT_EQ(bare->GetComponent<engine::TextMesh>()->sortingLayerName(), "UI");
}

TEST_F(CorvelUtilWorldTest, WidgetsFadeAndTakeColoursToo) {
    engine::GameObject* panel = engine::GameObject::Create("panel");
    auto* group = panel->AddComponent<engine::CanvasGroup>();
    auto* image = engine::GameObject::Create("icon")->AddComponent<engine::Image>();
    auto* raw = engine::GameObject::Create("photo")->AddComponent<engine::RawImage>();
    auto* text = engine::GameObject::Create("label")->AddComponent<engine::Text>();
    image->SetColor({0.1f, 0.2f, 0.3f, 1});
    raw->SetColor({0.9f, 0.8f, 0.7f, 0.5f});
    text->SetColor({1, 1, 0, 1});

    CorvelUtil::SetAlpha(image, 0.4f);
    CorvelUtil::SetAlpha(raw, 0);
    CorvelUtil::SetAlpha(text, 0.75f);
    CorvelUtil::SetAlpha(group, 0.5f);
    ExpectColor(image->color(), {0.1f, 0.2f, 0.3f, 0.4f});
    ExpectColor(raw->color(), {0.9f, 0.8f, 0.7f, 0});
    ExpectColor(text->color(), {1, 1, 0, 0.75f});
    EXPECT_FLOAT_EQ(group->alpha(), 0.5f);
    // Null is accepted for a group and for a widget alike, as it is for the renderers.
    CorvelUtil::SetAlpha(static_cast<engine::CanvasGroup*>(nullptr), 0.5f);
    CorvelUtil::SetAlpha(static_cast<engine::Graphic*>(nullptr), 0.5f);

    CorvelUtil::SetColor(image, engine::Color{0, 0, 1, 1}, 0.6f);
    ExpectColor(image->color(), {0, 0, 1, 0.6f});
    CorvelUtil::SetColor(text, "#FF000040", 1);
    // Hex 40 is 64, so alpha is 64 / 255, about 0.25; the argument 1 has no say.
    ExpectColor(text->color(), {1, 0, 0, 64 / 255.0f});
    CorvelUtil::SetColor(image, "not a colour", 1);
    // The unreadable text changed nothing: this is still the blue at 0.6 set above.
    ExpectColor(image->color(), {0, 0, 1, 0.6f});
}

TEST_F(CorvelUtilWorldTest, AspectFitSizeFitsTheNativeSizeInsideTheBox) {
    // Stands in for sprite loading by giving native sizes by id. A size of 0 x 0 and no size at
    // all are separate cases.
    engine::Image::SetSpriteLookup([](const std::string& id) -> std::optional<engine::SpriteInfo> {
        if (id == "wide")
            return engine::SpriteInfo{200, 100};
        if (id == "tall")
            return engine::SpriteInfo{50, 400};
        if (id == "empty")
            return engine::SpriteInfo{0, 0};
        return std::nullopt;
    });
    struct Case {
        const char* sprite;
        float targetX, targetY;
        float scale;
        engine::Vector2 size; // the rectangle after the call
    };
    // The scale is the smaller of box / native on the two axes: 200 x 100 in 100 x 100 gives
    // min(0.5, 1) = 0.5, and 50 x 400 gives min(2, 0.25) = 0.25. The rectangle takes the native
    // size and the fitting is left to the scale. With a zero or unknown size there is nothing to
    // divide by and the scale is 1.
    const Case cases[] = {
        {"wide", 100, 100, 0.5f, {200, 100}}, {"wide", 400, 100, 1, {200, 100}},
        {"wide", 1000, 1000, 5, {200, 100}}, // small pictures grow to fill the box
        {"tall", 100, 100, 0.25f, {50, 400}}, {"empty", 100, 100, 1, {0, 0}},
        {"unknown", 100, 100, 1, {30, 40}}, // no native size: the rectangle stays as it was
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sprite) + " in " + std::to_string(c.targetX) + "x" +
                     std::to_string(c.targetY));
        engine::GameObject* go = engine::GameObject::Create("icon");
        auto* rt = engine::RectTransform::Of(go);
        // Size and scale start at values that differ from the fitted results, so the call has to
        // replace the scale of 3 even when it leaves the rectangle alone.
        rt->SetSizeDelta({30, 40});
        go->transform()->SetLocalScale({3, 3, 1});
        auto* image = go->AddComponent<engine::Image>();
        image->SetSprite(c.sprite);
        CorvelUtil::AspectFitSize(image, c.targetX, c.targetY);
        EXPECT_FLOAT_EQ(go->transform()->localScale().x, c.scale);
        EXPECT_FLOAT_EQ(go->transform()->localScale().y, c.scale);
        EXPECT_FLOAT_EQ(rt->sizeDelta().x, c.size.x);
        EXPECT_FLOAT_EQ(rt->sizeDelta().y, c.size.y);
    }
    CorvelUtil::AspectFitSize(nullptr, 10, 10);
}

TEST_F(CorvelUtilWorldTest, AdjustOutlineSplitsAWideOutline) {
    struct Case {
        engine::Vector2 distance;
        size_t outlines;            // on the label afterwards
        engine::Vector2 firstAfter; // the authored outline afterwards
    };
    // With m as the larger magnitude, m > 2 sets the authored outline to (2, -2) and adds ceil(m -
    // 2) outlines: 4 adds 2 for 3 in all, 2.2 adds ceil(0.2) = 1 for 2. The sign is lost, as -2.2
    // ends as 2.
    const Case cases[] = {
        {{3.5f, -1}, 3, {2, -2}},                        // ceil(1.5) = 2 more
        {{1, -4}, 3, {2, -2}},                           // the larger magnitude counts, whichever axis
        {{-2.2f, 0}, 2, {2, -2}}, {{2, -2}, 1, {2, -2}}, // not wider than 2: left alone
        {{1, -1}, 1, {1, -1}},
    };
    const engine::Color shade{0.1f, 0.2f, 0.3f, 0.9f};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.distance.x) + ", " + std::to_string(c.distance.y));
        engine::GameObject* go = engine::GameObject::Create("label");
        auto* text = go->AddComponent<engine::Text>();
        auto* outline = go->AddComponent<engine::Outline>();
        outline->SetEffectColor(shade);
        outline->SetUseGraphicAlpha(false);
        outline->SetEffectDistance(c.distance);
        CorvelUtil::AdjustOutline(text);
        CorvelUtil::AdjustOutline(text); // a second pass finds a narrow outline and adds nothing
        auto outlines = go->GetComponents<engine::Outline>();
        ASSERT_EQ(outlines.size(), c.outlines);
        // The authored outline stays first and is narrowed in place, so pointers to it remain
        // valid.
        EXPECT_EQ(outlines[0], outline);
        EXPECT_FLOAT_EQ(outline->effectDistance().x, c.firstAfter.x);
        EXPECT_FLOAT_EQ(outline->effectDistance().y, c.firstAfter.y);
        // The added outlines copy the colour and the alpha flag of the authored one, and differ
        // from it in their distance of (1, -1).
        for (size_t i = 1; i < outlines.size(); ++i) {
            EXPECT_FLOAT_EQ(outlines[i]->effectDistance().x, 1);
            EXPECT_FLOAT_EQ(outlines[i]->effectDistance().y, -1);
            ExpectColor(outlines[i]->effectColor(), shade);
            EXPECT_FALSE(outlines[i]->useGraphicAlpha());
        }
    }
    engine::GameObject* plain = engine::GameObject::Create("plain");
    // A text without an outline gets none, and a null text is accepted.
    CorvelUtil::AdjustOutline(plain->AddComponent<engine::Text>());
    EXPECT_TRUE(plain->GetComponents<engine::Outline>().empty());
    CorvelUtil::AdjustOutline(nullptr);
}
