/*
 * Gathers helpers in three groups: Base64 and MD5 over raw bytes, picture loading that takes just
 * the size from a PNG or JPEG header, and changes to the colour, outline, scale and sorting of
 * scene objects. Most of the work sits in the file-local functions and types, which the public
 * overloads call with their own target type. A null target changes nothing in the scene. Failures
 * come back as false, null or an empty optional, some with a logged warning; Base64Decode is the
 * one helper that throws.
 */
#include "game/util/CorvelUtil.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/log/Log.h"
#include "engine/math/ColorUtility.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

// The position of a symbol is its 6-bit value, so this order must stay in step with Base64Value.
constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Inverse of the alphabet table: 'A' gives 0, 'a' 26, '0' 52. The padding sign '=' gives -1 like
// any foreign symbol, so the decoder has to deal with padding before it calls this.
int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// MD5 as RFC 1321 describes it.
class Md5 {
public:
    // Collects bytes until a 64-byte block is full and hashes it at once, so input may arrive in
    // pieces of any size. Between calls bufferSize_ stays below 64, which Finish relies on when it
    // works out the padding.
    void Update(const unsigned char* data, size_t size) {
        for (size_t i = 0; i < size; ++i) {
            buffer_[bufferSize_++] = data[i];
            if (bufferSize_ == 64) {
                Transform(buffer_.data());
                bufferSize_ = 0;
            }
        }
        bitCount_ += static_cast<uint64_t>(size) * 8;
    }

    // Pads the message, appends its length and returns the digest. The padding goes through Update
    // and changes the state, so an object gives one digest and can't be continued afterwards.
    std::array<unsigned char, 16> Finish() {
        // Saved first, because the Update calls below add the padding to bitCount_ while the
        // appended length must cover the message alone.
        uint64_t bits = bitCount_;
        static const unsigned char pad[64] = {0x80};
        // Fills up to byte 56 of a block, leaving 8 for the length. With 3 bytes buffered it adds
        // 53; with 60 there is no room left, so it adds 60 and runs into a second block. At least
        // one byte is added, as the 0x80 mark is required even at exactly 56, where all 64 pad
        // bytes are used.
        size_t padSize = bufferSize_ < 56 ? 56 - bufferSize_ : 120 - bufferSize_;
        Update(pad, padSize);
        unsigned char length[8];
        // The length goes in low byte first, and these 8 bytes complete the last block, so
        // Transform has seen everything before the digest is read.
        for (int i = 0; i < 8; ++i)
            length[i] = static_cast<unsigned char>(bits >> (8 * i));
        Update(length, 8);
        std::array<unsigned char, 16> digest{};
        // Each state word is written low byte first: 0x67452301 becomes 01 23 45 67.
        for (int i = 0; i < 4; ++i)
            for (int b = 0; b < 4; ++b)
                digest[i * 4 + b] = static_cast<unsigned char>(state_[i] >> (8 * b));
        return digest;
    }

private:
    // The counts in S run from 4 to 23, so neither shift reaches 0 or 32; a shift by 32 would be
    // undefined.
    static uint32_t Rotl(uint32_t x, int c) { return (x << c) | (x >> (32 - c)); }

    // Mixes one 64-byte block into state_ in 64 steps. The sums depend on uint32_t wrapping at
    // 2^32, so the types must not be widened.
    void Transform(const unsigned char* block) {
        static const uint32_t K[64] = {
            0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
            0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
            0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
            0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
            0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
            0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
            0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
            0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
        static const int S[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                  5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                  4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                  6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};
        uint32_t M[16];
        // Builds the words byte by byte, low byte first, which gives the same result on any host
        // byte order and needs no aligned block.
        for (int i = 0; i < 16; ++i)
            M[i] = static_cast<uint32_t>(block[i * 4]) | static_cast<uint32_t>(block[i * 4 + 1]) << 8 |
                   static_cast<uint32_t>(block[i * 4 + 2]) << 16 |
                   static_cast<uint32_t>(block[i * 4 + 3]) << 24;
        uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
        // Every 16 steps the mixing function f changes, and g picks the message word in another
        // order: it starts at word 1 and moves by 5 from step 16, starts at 5 and moves by 3 from
        // step 32, and starts at 0 and moves by 7 from step 48, modulo 16.
        for (int i = 0; i < 64; ++i) {
            uint32_t f;
            int g;
            if (i < 16) {
                f = (b & c) | (~b & d);
                g = i;
            } else if (i < 32) {
                f = (d & b) | (~d & c);
                g = (5 * i + 1) % 16;
            } else if (i < 48) {
                f = b ^ c ^ d;
                g = (3 * i + 5) % 16;
            } else {
                f = c ^ (b | ~d);
                g = (7 * i) % 16;
            }
            // Computed before the shuffle, since it needs the old a and b, which the next lines
            // overwrite.
            uint32_t next = b + Rotl(a + f + K[i] + M[g], S[i]);
            a = d;
            d = c;
            c = b;
            b = next;
        }
        // Adds to the old state instead of replacing it, which chains each block to those before
        // it.
        state_[0] += a;
        state_[1] += b;
        state_[2] += c;
        state_[3] += d;
    }

    std::array<uint32_t, 4> state_{0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    std::array<unsigned char, 64> buffer_{};
    size_t bufferSize_ = 0;
    uint64_t bitCount_ = 0;
};

// Reads count bytes, high byte first: 01 2c gives 300. The caller must have checked that at +
// count lies within bytes, and count may be at most 4 to fit the result.
uint32_t BigEndian(std::string_view bytes, size_t at, size_t count) {
    uint32_t value = 0;
    for (size_t i = 0; i < count; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// Width and height of the IHDR chunk, which a PNG must have first.
bool ReadPngSize(std::string_view bytes, int& width, int& height) {
    static constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
    // The 24 bytes are the signature (8), the chunk length (4), the chunk type (4), the width (4)
    // and the height (4), so the reads at 16 and 20 stay in range.
    if (bytes.size() < 24 || bytes.substr(0, 8) != kSignature || bytes.substr(12, 4) != "IHDR")
        return false;
    uint32_t w = BigEndian(bytes, 16, 4), h = BigEndian(bytes, 20, 4);
    // Zero and sizes past 2^31 - 1 are not allowed in the format.
    if (w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu)
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// Width and height of the first start-of-frame segment, walking the segments after the start of image.
bool ReadJpegSize(std::string_view bytes, int& width, int& height) {
    if (bytes.size() < 4 || static_cast<unsigned char>(bytes[0]) != 0xff ||
        static_cast<unsigned char>(bytes[1]) != 0xd8)
        return false;
    size_t at = 2;
    // Each round starts at a marker, and a segment moves at past its own end. Anything other than
    // 0xff there means the walk has lost the segment structure, so it gives up.
    while (at + 1 < bytes.size()) {
        if (static_cast<unsigned char>(bytes[at]) != 0xff)
            return false;
        while (at < bytes.size() && static_cast<unsigned char>(bytes[at]) == 0xff)
            ++at; // fill bytes
        if (at >= bytes.size())
            return false;
        unsigned char marker = static_cast<unsigned char>(bytes[at++]);
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7))
            continue; // markers without a segment
        if (marker == 0xd9 || marker == 0xda)
            return false; // image data or its end before any frame header
        if (at + 2 > bytes.size())
            return false;
        // The length counts its own two bytes but not the marker, so less than 2 is invalid, and
        // adding it to at lands on the next marker.
        uint32_t length = BigEndian(bytes, at, 2);
        if (length < 2 || at + length > bytes.size())
            return false;
        // 0xc4, 0xc8 and 0xcc lie inside the frame range but are not frame headers: they stand for
        // Huffman tables, a reserved code and arithmetic coding settings.
        bool startOfFrame =
            marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (startOfFrame) {
            // The height and width follow the length (2 bytes) and the sample precision (1), so
            // they end at byte 7 of the segment.
            if (length < 7)
                return false;
            uint32_t h = BigEndian(bytes, at + 3, 2), w = BigEndian(bytes, at + 5, 2);
            if (w == 0 || h == 0)
                return false; // a height given later in the data is not supported
            width = static_cast<int>(w);
            height = static_cast<int>(h);
            return true;
        }
        at += length;
    }
    return false;
}

// The object's sorting group, else its sprite renderer: exactly one of the two is set, or neither.
struct SortingTarget {
    engine::SortingGroup* group = nullptr;
    engine::SpriteRenderer* renderer = nullptr;

    // The group wins when an object has both, and the renderer is then left null. Call found()
    // before the other methods: without a group they use renderer unchecked.
    explicit SortingTarget(const engine::GameObject* item) {
        if (!item)
            return;
        group = item->GetComponent<engine::SortingGroup>();
        if (!group)
            renderer = item->GetComponent<engine::SpriteRenderer>();
    }
    bool found() const { return group || renderer; }
    std::string layer() const { return group ? group->sortingLayerName() : renderer->sortingLayerName(); }
    int order() const { return group ? group->sortingOrder() : renderer->sortingOrder(); }
    void SetLayer(const std::string& name) const {
        if (group)
            group->SetSortingLayerName(name);
        else
            renderer->SetSortingLayerName(name);
    }
    void SetOrder(int order) const {
        if (group)
            group->SetSortingOrder(order);
        else
            renderer->SetSortingOrder(order);
    }
};

template <typename Target> void SetAlphaOf(Target* target, float alpha) {
    if (target)
        target->SetColor(target->color().WithAlpha(alpha));
}

// Text that can't be parsed leaves the target's colour as it was and logs a warning.
template <typename Target> void SetHtmlColorOf(Target* target, std::string_view hex) {
    if (!target)
        return;
    engine::Color color;
    if (!engine::ColorUtility::TryParseHtmlString(hex, color)) {
        engine::Log::Warn("not a colour: \"" + std::string(hex) + "\"");
        return;
    }
    target->SetColor(color);
}

} // namespace

std::string CorvelUtil::Base64Encode(std::string_view plainText) {
    std::string out;
    // Every started group of 3 bytes takes 4 symbols: 4 bytes give (4 + 2) / 3 * 4 = 8.
    out.reserve((plainText.size() + 2) / 3 * 4);
    size_t i = 0;
    // Goes through unsigned char so that bytes above 0x7f are not sign-extended into the
    // neighbouring bits of n.
    auto byte = [&](size_t k) { return static_cast<uint32_t>(static_cast<unsigned char>(plainText[k])); };
    for (; i + 3 <= plainText.size(); i += 3) {
        uint32_t n = byte(i) << 16 | byte(i + 1) << 8 | byte(i + 2);
        out += kBase64Alphabet[(n >> 18) & 63];
        out += kBase64Alphabet[(n >> 12) & 63];
        out += kBase64Alphabet[(n >> 6) & 63];
        out += kBase64Alphabet[n & 63];
    }
    size_t rest = plainText.size() - i;
    // One byte left over fills two symbols, the second padded with zero bits: "A" is 65, n is
    // 0x410000, both indices are 16, and the result is "QQ==".
    if (rest == 1) {
        uint32_t n = byte(i) << 16;
        out += kBase64Alphabet[(n >> 18) & 63];
        out += kBase64Alphabet[(n >> 12) & 63];
        out += "==";
    } else if (rest == 2) {
        uint32_t n = byte(i) << 16 | byte(i + 1) << 8;
        out += kBase64Alphabet[(n >> 18) & 63];
        out += kBase64Alphabet[(n >> 12) & 63];
        out += kBase64Alphabet[(n >> 6) & 63];
        out += '=';
    }
    return out;
}

// Whitespace may stand anywhere, but the remaining symbols must form whole groups of four, with
// '=' only at the very end. plainText is written on success alone; empty input succeeds with an
// empty result.
bool CorvelUtil::TryBase64Decode(std::string_view b64, std::string& plainText) {
    std::string symbols;
    symbols.reserve(b64.size());
    for (char c : b64)
        if (!IsSpace(c))
            symbols += c;
    if (symbols.size() % 4 != 0)
        return false;
    // Counts at most two signs, so a third one, as in "A===", falls outside the allowed places and
    // is rejected in the loop.
    size_t padding = 0;
    if (!symbols.empty() && symbols.back() == '=')
        padding = symbols.size() >= 2 && symbols[symbols.size() - 2] == '=' ? 2 : 1;
    std::string out;
    out.reserve(symbols.size() / 4 * 3);
    for (size_t i = 0; i < symbols.size(); i += 4) {
        bool last = i + 4 == symbols.size();
        uint32_t n = 0;
        for (size_t k = 0; k < 4; ++k) {
            char c = symbols[i + k];
            int v;
            if (c == '=' && last && k >= 4 - padding)
                v = 0;
            else if ((v = Base64Value(c)) < 0)
                return false; // a stray '=' or a symbol outside the alphabet
            n = n << 6 | static_cast<uint32_t>(v);
        }
        // A padded last group yields fewer bytes: "QQ==" has padding 2 and gives just the byte 65,
        // while padding 1 gives two bytes.
        out += static_cast<char>((n >> 16) & 0xff);
        if (!last || padding < 2)
            out += static_cast<char>((n >> 8) & 0xff);
        if (!last || padding < 1)
            out += static_cast<char>(n & 0xff);
    }
    plainText = std::move(out);
    return true;
}

std::string CorvelUtil::Base64Decode(std::string_view b64) {
    std::string plainText;
    if (!TryBase64Decode(b64, plainText))
        throw std::invalid_argument("invalid Base64 text");
    return plainText;
}

// Gives 32 lower-case hex digits, the high half of each byte first.
std::string CorvelUtil::Md5Sum(std::string_view strToEncrypt) {
    Md5 md5;
    md5.Update(reinterpret_cast<const unsigned char*>(strToEncrypt.data()), strToEncrypt.size());
    auto digest = md5.Finish();
    static const char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(32);
    for (unsigned char b : digest) {
        out += hex[b >> 4];
        out += hex[b & 15];
    }
    return out;
}

// Goes by the leading bytes, not by a file name. Neither reader touches width or height unless it
// succeeds, so on false they keep the caller's values.
bool CorvelUtil::ReadImageSize(std::string_view bytes, int& width, int& height) {
    return ReadPngSize(bytes, width, height) || ReadJpegSize(bytes, width, height);
}

// The sprite gets its path and the size from the header; the pixels are not decoded here, so a
// picture with a valid header but damaged data still yields a sprite.
std::shared_ptr<engine::Sprite> CorvelUtil::LoadTexture2DToSprite(const std::string& path, bool hasAlpha) {
    (void)hasAlpha; // the front end's decoder keeps or drops the alpha channel; the record has no pixels
    auto bytes = engine::Resources::LoadText(path);
    if (!bytes) {
        engine::Log::Warn("no picture at \"" + path + "\"");
        return nullptr;
    }
    int width = 0, height = 0;
    if (!ReadImageSize(*bytes, width, height)) {
        engine::Log::Warn("\"" + path + "\" is not a PNG or JPEG picture");
        return nullptr;
    }
    return std::make_shared<engine::Sprite>(
        path, engine::Vector2{static_cast<float>(width), static_cast<float>(height)},
        engine::Vector2{0.5f, 0.5f}, 100.0f);
}

void CorvelUtil::SetAlpha(engine::SpriteRenderer* target, float alpha) {
    SetAlphaOf(target, alpha);
}

void CorvelUtil::SetAlpha(engine::TextMesh* target, float alpha) {
    SetAlphaOf(target, alpha);
}

void CorvelUtil::SetAlpha(engine::Graphic* target, float alpha) {
    SetAlphaOf(target, alpha);
}

void CorvelUtil::SetAlpha(engine::CanvasGroup* target, float alpha) {
    if (target)
        target->SetAlpha(alpha);
}

void CorvelUtil::SetColor(engine::Graphic* target, engine::Color color, float alpha) {
    if (target)
        target->SetColor(color.WithAlpha(alpha));
}

// The colour is set as parsed from the text; the alpha argument plays no part in the text
// overloads.
void CorvelUtil::SetColor(engine::Graphic* target, std::string_view hex, float /*alpha*/) {
    SetHtmlColorOf(target, hex);
}

// Scales the image evenly to the largest size that fits the target, enlarging small pictures too.
// A 200x100 sprite in a 100x100 target gets min(0.5, 1) = 0.5 and shows as 100x50. Without a known
// sprite size the scale is 1; the z scale is kept.
void CorvelUtil::AspectFitSize(engine::Image* image, float targetX, float targetY) {
    if (!image)
        return;
    image->SetNativeSize();
    float scale = 1;
    auto info = engine::Image::LookupSprite(image->sprite());
    if (info && info->width > 0 && info->height > 0)
        scale = std::min(targetX / info->width, targetY / info->height);
    engine::Transform* t = image->transform();
    t->SetLocalScale({scale, scale, t->localScale().z});
}

// Replaces one wide outline by several narrow ones on the same object: the first is cut to 2, and
// outlines of 1 make up the rest.
void CorvelUtil::AdjustOutline(engine::Text* text) {
    if (!text)
        return;
    auto* outline = text->GetComponent<engine::Outline>();
    if (!outline)
        return;
    engine::Vector2 distance = outline->effectDistance();
    float width = std::max(std::fabs(distance.x), std::fabs(distance.y));
    // The negated test also catches NaN, and the finite test keeps infinity away from the cast to
    // int below.
    if (!(width > 2) || !std::isfinite(width))
        return; // narrow enough, or a broken value that no number of outlines would draw
    outline->SetEffectDistance({2, -2});
    // Rounds up so a fraction still gets its outline: a width of 4.5 gives ceil(2.5) = 3 extra
    // ones. A later call that finds the first outline again stops at the width test, as it is now
    // 2.
    int extra = static_cast<int>(std::ceil(width - 2));
    for (int i = 0; i < extra; ++i) {
        auto* more = text->gameObject()->AddComponent<engine::Outline>();
        more->SetEffectColor(outline->effectColor());
        more->SetUseGraphicAlpha(outline->useGraphicAlpha());
        more->SetEffectDistance({1, -1});
    }
}

void CorvelUtil::SetColor(engine::SpriteRenderer* target, engine::Color color, float alpha) {
    if (target)
        target->SetColor(color.WithAlpha(alpha));
}

void CorvelUtil::SetColor(engine::TextMesh* target, engine::Color color, float alpha) {
    if (target)
        target->SetColor(color.WithAlpha(alpha));
}

void CorvelUtil::SetColor(engine::SpriteRenderer* target, std::string_view hex, float /*alpha*/) {
    SetHtmlColorOf(target, hex);
}

void CorvelUtil::SetColor(engine::TextMesh* target, std::string_view hex, float /*alpha*/) {
    SetHtmlColorOf(target, hex);
}

void CorvelUtil::SetSortingOrder(engine::GameObject* item, int order) {
    SortingTarget target(item);
    if (target.found())
        target.SetOrder(order);
}

// Returns the layer the object had before, so the caller can put it back; empty when the object
// has neither a group nor a renderer.
std::optional<std::string> CorvelUtil::SetSortingLayer(engine::GameObject* item,
                                                       const std::string& layerName) {
    SortingTarget target(item);
    if (!target.found())
        return std::nullopt;
    std::string previous = target.layer();
    target.SetLayer(layerName);
    return previous;
}

std::optional<std::string> CorvelUtil::SetSortingLayerAndOrder(engine::GameObject* item,
                                                               const std::string& layerName, int order) {
    SortingTarget target(item);
    if (!target.found())
        return std::nullopt;
    // Read before SetLayer overwrites it. The old order is not returned, so a caller who wants to
    // restore both must call GetSortingLayerAndOrder beforehand.
    std::string previous = target.layer();
    target.SetLayer(layerName);
    target.SetOrder(order);
    return previous;
}

bool CorvelUtil::GetSortingLayerAndOrder(const engine::GameObject* item, std::string& layerName, int& order) {
    SortingTarget target(item);
    if (!target.found()) {
        // Both outputs are filled even on failure, so the caller can use them without checking the
        // result.
        layerName = engine::SortingLayer::kDefault;
        order = 0;
        return false;
    }
    layerName = target.layer();
    order = target.order();
    return true;
}
