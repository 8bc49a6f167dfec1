/*
 * Draws one frame of the game through SDL: the world's sprites, texts, lines and particles as the
 * main camera sees them, then the user interface on top. Both passes work on a fixed canvas with y
 * pointing up, and Impl::Out carries its points to output pixels, scaled evenly and centred. The
 * viewport must therefore be current before anything is placed, which DrawFrame sees to first.
 * Pictures and rendered texts become textures on first use and are shared by later draws, so each
 * draw sets the colour it needs. One text layout serves drawing, line queries and the measuring
 * handed to the interface code. A separate in-memory canvas gives the same SDL drawing a target
 * without a window.
 */
#include "desktop/Renderer.h"

#include "desktop/SdlLibrary.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "desktop/FontCatalog.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"

namespace desktop {

namespace {

constexpr float kCanvasW = static_cast<float>(Renderer::kCanvasWidth);
constexpr float kCanvasH = static_cast<float>(Renderer::kCanvasHeight);
constexpr float kPi = 3.14159265358979f;
constexpr float kDefaultPixelsPerUnit = 100;
// Texts and their textures not drawn for this many frames are let go.
constexpr uint64_t kTextCacheFrames = 120;
// Smallest height of a text in the world, in canvas pixels.
constexpr float kMinWorldTextHeight = 26;
// A sprite whose face points this close to straight up or down lies on the ground.
constexpr float kLyingFlat = 0.7f;
// A sprite whose up axis is this close to the world's up stands.
constexpr float kStandingUp = 0.95f;
// A standing figure faces to one side when its forward axis points this much along the screen.
constexpr float kFacingSideways = 0.2f;
// An axis shorter than this on screen points at the camera.
constexpr float kEdgeOn = 0.2f;

// The ellipsis that ends a label cut short by its box.
const char* const kEllipsis = "\xE2\x80\xA6";

// The clamp comes before the conversion because tints can exceed 1: unclamped, 1.2 would become
// 306 and wrap round to 50 in a Uint8. Rounding takes 0.5 to 128.
SDL_Color ToSdl(engine::Color c) {
    auto u8 = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return {u8(c.r), u8(c.g), u8(c.b), u8(c.a)};
}

// White leaves the other colour as it is. The result is not clamped here; ToSdl does that at the
// end.
engine::Color Multiply(engine::Color a, engine::Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Chinese (and other wide) characters need the CJK face; DejaVu has none.
bool NeedsCjk(const std::string& s) {
    // Works on raw UTF-8 bytes. Continuation bytes lie between 0x80 and 0xBF, so they never pass
    // the 0xE2 test and only lead bytes count. U+2E80 is E2 BA 80, hence the look at the second
    // byte. The ellipsis, E2 80 A6, stays below it, so cutting a label does not by itself call for
    // the Chinese face.
    for (size_t i = 0; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0xE2 && c != 0xEF) // three- and four-byte sequences from U+2E80 up (not the BOM/specials)
            if (c > 0xE2 || (i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) >= 0xBA))
                return true;
    }
    return false;
}

using Family = FontCatalog::Family;
using Style = FontCatalog::Style;

// A font face: family and style. Chinese characters take the Chinese family whatever a text names: DejaVu
// has none.
struct Face {
    Family family = Family::Sans;
    Style style = Style::Regular;
    // Part of the cache keys for fonts and texts. Two faces keep different keys only while the
    // style values stay between 0 and 7.
    int Key() const { return static_cast<int>(family) * 8 + static_cast<int>(style); }
    bool cjk() const { return family == Family::Cjk; }
};

// One wide character moves the whole string to the Chinese face, and bold and italic are dropped
// with it. Callers that want mixed text must pass it in parts, as Layout does word by word.
Face FaceFor(const std::string& text, bool bold, bool italic, Family family = Family::Sans) {
    if (NeedsCjk(text))
        return {Family::Cjk, Style::Regular};
    return {family, FontCatalog::StyleFor(bold, italic)};
}

// Pose the animator's current state gives a sprite: an offset and a turn in the sprite's plane, a size
// factor and an opacity factor.
struct Pose {
    float dx = 0, dy = 0; // in sprite sizes
    float angle = 0;      // degrees, counter-clockwise
    float scale = 1;
    float alpha = 1;
};

// Picks the movement by looking for words in the lower-cased state name. The first match wins, so
// the order of the branches matters: a name holding both "die" and "hit" topples instead of
// shaking. With no usable animator or state the neutral pose comes back, which leaves the sprite
// as it is.
Pose PoseFor(engine::Animator* animator) {
    Pose pose;
    if (!animator || !animator->isActiveAndEnabled() || !animator->runtimeController())
        return pose;
    engine::AnimatorStateInfo s = animator->GetCurrentAnimatorStateInfo(0);
    if (!s.valid)
        return pose;
    std::string name = s.name;
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    // Two clocks: seconds is the time spent in the state and can run past one clip length, while
    // phase repeats from 0 to 1 with each loop. With normalizedTime 2.25 and a length of 0.8,
    // seconds is 1.8 and phase 0.25.
    const float seconds = s.normalizedTime * s.length;
    const float phase = s.normalizedTime - std::floor(s.normalizedTime);
    auto has = [&](const char* w) { return name.find(w) != std::string::npos; };
    if (has("die") || has("dead") || has("death")) {
        // Topple over, then fade.
        float t = std::clamp(seconds / 0.35f, 0.0f, 1.0f);
        pose.angle = -70 * t;
        pose.dy = -0.1f * t;
        // The fade waits until the fall, over at 0.35 s, has been seen: opacity is full up to 0.6
        // s, half at 1.05 s and gone at 1.5 s.
        pose.alpha = 1 - std::clamp((seconds - 0.6f) / 0.9f, 0.0f, 1.0f);
    } else if (has("run") || has("walk") || has("move")) {
        // The absolute sine gives two bounces per loop, one for each step, while the sway below
        // goes once to each side.
        pose.dy = std::abs(std::sin(phase * 2 * kPi)) * 0.05f;
        pose.angle = std::sin(phase * 2 * kPi) * 4;
    } else if (has("attack") && !has("idle")) {
        // Wind up, strike, recover.
        float k =
            phase < 0.5f ? -std::sin(phase / 0.5f * kPi / 2) * 0.4f : std::sin((phase - 0.5f) / 0.5f * kPi);
        // During the first half k sinks from 0 to -0.4, a turn of up to 4.8 degrees
        // counter-clockwise. The second half swings k up to 1 and back to 0: at phase 0.75 the
        // angle is -12 degrees and the scale 1.06. The max below keeps the wind-up from shrinking
        // the figure.
        pose.angle = -k * 12;
        pose.scale = 1 + std::max(0.0f, k) * 0.06f;
    } else if (has("skill") || has("cast")) {
        pose.scale = 1 + std::sin(phase * kPi) * 0.1f;
    } else if (s.IsTag("Rigid") || has("stagger") || has("hurt") || has("hit")) {
        // A quick shake of 3% of the sprite's width, between nine and ten times a second. It runs
        // on seconds, so its speed does not depend on the clip's length.
        pose.dx = std::sin(seconds * 60) * 0.03f;
    } else if (has("win")) {
        pose.dy = std::abs(std::sin(phase * 2 * kPi)) * 0.08f;
    } else if (has("other1")) {
        // A townsperson's work at a route point: a bow and a swing of the tool.
        pose.angle = -std::abs(std::sin(phase * 2 * kPi)) * 14;
    } else if (has("other2")) {
        // Emptying the sack: a short hop.
        pose.dy = std::abs(std::sin(phase * kPi)) * 0.12f;
    } else if (has("sleep") || has("frozen") || has("stun")) {
        // The angle is 0 already; the branch is there so that these states do not reach the
        // breathing below and the figure holds still.
        pose.angle = 0;
    } else {
        // Idle: breathe.
        pose.scale = 1 + std::sin(phase * 2 * kPi) * 0.012f;
    }
    return pose;
}

// Climbs from the component's own object to the root and stops at the nearest animator, so the
// sprites under one animated parent share its pose. A disabled animator also ends the search, and
// PoseFor then answers with the neutral pose.
engine::Animator* AnimatorOf(const engine::Component& c) {
    for (engine::Transform* t = c.transform(); t; t = t->parent())
        if (auto* a = t->gameObject()->GetComponent<engine::Animator>())
            return a;
    return nullptr;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------

struct Renderer::Impl {
    // Borrowed, not destroyed here. It must outlive this object, because the destructor still
    // destroys textures that were made with it.
    SDL_Renderer* target = nullptr;
    RenderStats stats;
    // Ids without art, gathered over the renderer's whole life and not per frame. It also limits
    // the warning to one per id.
    std::set<std::string> missing;
    // Counts DrawFrame calls and is the clock by which the text cache ages.
    uint64_t frame = 0;

    // The texture stays null when the picture could not be made or uploaded. The spec is valid
    // even then, and users test the pointer before drawing.
    struct Texture {
        SDL_Texture* texture = nullptr;
        SpriteSpec spec;
    };
    // Keyed by id plus a suffix for the side. Entries are not erased while the renderer lives, and
    // an unordered_map keeps references valid as it grows, so Sprite can hand out references.
    std::unordered_map<std::string, Texture> textures;

    // True while this renderer holds one count of the font library, which the destructor gives
    // back.
    bool ttfOwned = false;
    // Once set, no further font is opened; fonts that are already open go on being used.
    bool fontsFailed = false;
    std::map<std::pair<int, int>, TTF_Font*> fonts; // (face, pixel size)
    std::set<std::string> unknownFonts;
    // A string rendered in white, its size in output pixels and the last frame that asked for it.
    struct TextTexture {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        uint64_t lastFrame = 0;
    };
    std::unordered_map<std::string, TextTexture> texts;

    // Canvas to output.
    float scale = 1, ox = 0, oy = 0;
    // Output size in pixels. The rectangle below is the canvas area within it, rounded to whole
    // pixels, and serves as the outermost clip.
    int outW = 0, outH = 0;
    SDL_Rect canvasRect{};

    // Fonts have to be closed before TTF_Quit, since closing one needs the library still running.
    ~Impl() {
        for (auto& [k, t] : textures)
            if (t.texture)
                SDL_DestroyTexture(t.texture);
        for (auto& [k, t] : texts)
            if (t.texture)
                SDL_DestroyTexture(t.texture);
        for (auto& [k, f] : fonts)
            if (f)
                TTF_CloseFont(f);
        if (ttfOwned)
            TTF_Quit();
    }

    // Fits the whole canvas into the output without distorting it, and splits the space left over
    // into two equal bars. An output as high as the canvas but twice as wide gives scale 1, oy 0
    // and an ox of half the canvas width.
    void UpdateViewport() {
        SDL_GetRendererOutputSize(target, &outW, &outH);
        // Falls back to the canvas's own size so that scale never becomes 0, which would collapse
        // every drawn size and the way back from output to canvas.
        if (outW <= 0 || outH <= 0)
            outW = Renderer::kCanvasWidth, outH = Renderer::kCanvasHeight;
        scale = std::min(static_cast<float>(outW) / kCanvasW, static_cast<float>(outH) / kCanvasH);
        ox = (static_cast<float>(outW) - kCanvasW * scale) / 2;
        oy = (static_cast<float>(outH) - kCanvasH * scale) / 2;
        canvasRect = {static_cast<int>(std::lround(ox)), static_cast<int>(std::lround(oy)),
                      static_cast<int>(std::lround(kCanvasW * scale)),
                      static_cast<int>(std::lround(kCanvasH * scale))};
    }
    // Canvas point (y up) to output pixel (y down).
    SDL_FPoint Out(float x, float y) const { return {ox + x * scale, oy + (kCanvasH - y) * scale}; }

    // ---- pictures ----

    std::unordered_map<std::string, std::optional<SpriteSpec>> specs;

    // Remembers the answer for unknown ids too, as an empty optional, so Describe runs once per
    // id.
    const std::optional<SpriteSpec>& Spec(const std::string& id) {
        auto it = specs.find(id);
        if (it == specs.end())
            it = specs.emplace(id, ArtGenerator::Describe(id)).first;
        return it->second;
    }

    // The picture for an id in a side's colours (pictures without sides ignore it), made on first use.
    Texture& Sprite(const std::string& id, ArtSide side) {
        const std::optional<SpriteSpec>& spec = Spec(id);
        if (!spec) {
            // insert reports true only the first time, so a sprite missing in every frame is
            // logged once.
            if (missing.insert(id).second)
                engine::Log::Warn("No art for sprite \"" + id + "\"; drawing the missing-art glyph");
            return MissingTexture();
        }
        // Folds the sides of an unsided picture into one, so it is not generated and stored three
        // times over.
        if (!spec->sided)
            side = ArtSide::Default;
        std::string key = id;
        if (side == ArtSide::Hero)
            key += "#hero";
        else if (side == ArtSide::Enemy)
            key += "#enemy";
        auto it = textures.find(key);
        if (it != textures.end())
            return it->second;
        Texture t;
        t.spec = *spec;
        // If generation fails, the entry is still stored with a null texture. The sprite is then
        // left out without trying again on each frame.
        if (auto pm = ArtGenerator::Generate(id, side))
            t.texture = Upload(*pm);
        return textures.emplace(key, t).first->second;
    }

    Texture& MissingTexture() {
        auto it = textures.find("\x01missing");
        if (it != textures.end())
            return it->second;
        Texture t;
        t.spec = ArtGenerator::MissingSpec();
        t.texture = Upload(ArtGenerator::Missing(t.spec.width));
        return textures.emplace("\x01missing", t).first->second;
    }

    // Compares addresses, so it must be given the reference that Sprite returned; a copy of the
    // entry would not be recognised.
    bool IsMissing(const Texture& t) const {
        auto it = textures.find("\x01missing");
        return it != textures.end() && &it->second == &t;
    }

    // The surface only borrows the pixmap's memory, which is why the cast is needed and why
    // nothing is written through it. SDL copies the pixels into the texture, so the pixmap may go
    // as soon as this returns. Null means failure.
    SDL_Texture* Upload(const Pixmap& pm) {
        SDL_Surface* s =
            SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pm.pixels.data()), pm.width, pm.height,
                                               32, pm.width * 4, SDL_PIXELFORMAT_ARGB8888);
        if (!s)
            return nullptr;
        SDL_Texture* tex = SDL_CreateTextureFromSurface(target, s);
        SDL_FreeSurface(s);
        if (tex)
            SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        return tex;
    }

    // ---- fonts and text ----

    TTF_Font* Font(Face face, int px) {
        // Clamped before the key is built, so sizes 2 and 4 share one font, and a request above
        // 400 gets the 400 pixel font.
        px = std::clamp(px, 4, 400);
        auto key = std::make_pair(face.Key(), px);
        if (auto it = fonts.find(key); it != fonts.end())
            return it->second;
        // Tested after the cache lookup, so a failure with one size does not take away the fonts
        // already open.
        if (fontsFailed)
            return nullptr;
        // The font library counts its users: each renderer holds it while it has fonts, so one renderer
        // going away (the window's) never frees the fonts of another (a script's pictures).
        if (!ttfOwned) {
            if (TTF_Init() != 0) {
                fontsFailed = true;
                engine::Log::Error(std::string("Cannot start the font library: ") + TTF_GetError());
                return nullptr;
            }
            ttfOwned = true;
        }
        const std::string path = FontCatalog::PathFor(face.family, face.style);
        TTF_Font* f = TTF_OpenFont(path.c_str(), px);
        // A missing style falls back to its family's regular face, a missing family to the game's own font.
        if (!f && face.style != Style::Regular)
            f = TTF_OpenFont(FontCatalog::PathFor(face.family, Style::Regular).c_str(), px);
        if (!f && face.family != Family::Sans)
            f = TTF_OpenFont(FontCatalog::PathFor(Family::Sans, Style::Regular).c_str(), px);
        if (!f) {
            // Without fonts the game still plays; texts are left out (said once).
            fontsFailed = true;
            engine::Log::Error("Cannot load the font " + path + ": " + TTF_GetError());
            return nullptr;
        }
        // Stored under the face that was asked for, even when a fallback was opened. Later
        // requests skip the failed attempts, and each handle sits in the map once, so the
        // destructor closes it once.
        fonts.emplace(key, f);
        return f;
    }

    // Width and height of a line at a pixel size.
    SDL_Point Measure(const std::string& s, Face face, int px) {
        // An empty string has width 0 but still the font's height. Without a font both are 0.
        TTF_Font* f = Font(face, px);
        SDL_Point size{0, 0};
        if (f && !s.empty())
            TTF_SizeUTF8(f, s.c_str(), &size.x, &size.y);
        else if (f)
            size.y = TTF_FontHeight(f);
        return size;
    }

    // Returns the cached texture for a string, rendering it on first use. Null means there is
    // nothing to draw: an empty string, no font or a failed render. The pointer is good until
    // DropOldTexts runs at the end of the frame.
    TextTexture* Text(const std::string& s, Face face, int px) {
        if (s.empty())
            return nullptr;
        // The colour is not part of the key. The text is rendered white and tinted by DrawText, so
        // a label, its shadow and its outline share one texture.
        std::string key = std::to_string(face.Key()) + ":" + std::to_string(px) + ":" + s;
        auto it = texts.find(key);
        if (it == texts.end()) {
            TTF_Font* f = Font(face, px);
            if (!f)
                return nullptr;
            SDL_Surface* surf = TTF_RenderUTF8_Blended(f, s.c_str(), SDL_Color{255, 255, 255, 255});
            if (!surf)
                return nullptr;
            TextTexture t;
            t.texture = SDL_CreateTextureFromSurface(target, surf);
            t.w = surf->w;
            t.h = surf->h;
            SDL_FreeSurface(surf);
            if (!t.texture)
                return nullptr;
            SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
            it = texts.emplace(key, t).first;
        }
        // Every use renews the stamp, not only the first, which keeps a text on show from being
        // dropped.
        it->second.lastFrame = frame;
        return &it->second;
    }

    // With a limit of 120, a text last used in frame 10 is destroyed at the end of frame 131. The
    // subtraction is unsigned but cannot wrap, because a stamp is never later than the current
    // frame.
    void DropOldTexts() {
        for (auto it = texts.begin(); it != texts.end();) {
            if (frame - it->second.lastFrame > kTextCacheFrames) {
                SDL_DestroyTexture(it->second.texture);
                // erase returns the following entry, so the iterator must not be advanced as well.
                it = texts.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Here x and y are the top left corner in output pixels. Both modulations are set on every
    // call, because the shared texture still carries the colour of its last use.
    void DrawText(const std::string& s, Face face, int px, float x, float y, SDL_Color c) {
        TextTexture* t = Text(s, face, px);
        if (!t)
            return;
        SDL_SetTextureColorMod(t->texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(t->texture, c.a);
        SDL_FRect d{x, y, static_cast<float>(t->w), static_cast<float>(t->h)};
        SDL_RenderCopyF(target, t->texture, nullptr, &d);
    }

    // ---- world ----

    struct Drawable {
        // One thing to paint, with the fields the sort in DrawWorld compares, from layer down to
        // seq. The component is only borrowed and has to stay alive until the list is painted.
        int layer = 0;
        int order = 0;
        float depth = 0; // distance in front of the camera
        // Identifies the enclosing sorting group by its address; 0 for things outside any group.
        uint64_t group = 0;
        int innerOrder = 0;
        // Position in the walk over the scene. It is the last tie-breaker and makes the result of
        // std::sort definite, as that sort does not keep equal items in order.
        size_t seq = 0;
        enum class Kind { Sprite, Text, Line, Particles } kind = Kind::Sprite;
        const engine::Component* component = nullptr;
    };

    // Members of a sorting group take their layer, order and depth from the group, so the group is
    // sorted against the rest as one block. A member's own order only counts inside it, and its
    // own layer is not used.
    void Sorting(const engine::Renderer& r, Drawable& d, const engine::Camera& cam) {
        if (const engine::SortingGroup* g = engine::SortingGroup::Enclosing(r)) {
            d.layer = g->sortingLayerValue();
            d.order = g->sortingOrder();
            d.depth = cam.WorldToViewportPoint(g->transform()->position()).z;
            d.group = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(g));
            d.innerOrder = r.sortingOrder();
        } else {
            d.layer = r.sortingLayerValue();
            d.order = r.sortingOrder();
            d.depth = cam.WorldToViewportPoint(r.transform()->position()).z;
        }
    }

    // World units to canvas pixels at a point: how far one unit up the camera's screen moves it.
    static float PixelsPerUnit(const engine::Camera& cam, engine::Vector3 at) {
        // Measured by projecting two points one unit apart along the camera's up axis, which is
        // not shortened by the camera's tilt. The result is in canvas pixels; callers still
        // multiply by scale to reach output pixels.
        engine::Vector3 a = cam.WorldToScreenPoint(at);
        engine::Vector3 b = cam.WorldToScreenPoint(at + cam.transform()->up());
        float dx = b.x - a.x, dy = b.y - a.y;
        return std::sqrt(dx * dx + dy * dy);
    }

    // Works in three steps: gather what is visible, sort it, paint it from back to front. There is
    // no depth buffer, so the order alone decides what covers what.
    void DrawWorld(engine::World& world, engine::Camera& cam) {
        std::vector<Drawable> list;
        const int mask = cam.cullingMask();
        const float nearZ = cam.nearClipPlane(), farZ = cam.farClipPlane();
        size_t seq = 0;
        for (const auto& obj : world.objects()) {
            engine::GameObject* go = obj.get();
            if (go->IsDestroying() || !go->activeInHierarchy())
                continue;
            // The range test keeps the shift within the 32 bits of the mask. An object whose layer
            // lies outside that range is not masked out.
            if (go->layer() >= 0 && go->layer() < 32 && !(mask & (1 << go->layer())))
                continue;
            for (const auto& comp : go->components()) {
                Drawable d;
                // Counted before the checks that skip a component, so the numbers may have gaps;
                // only their order matters.
                d.seq = seq++;
                d.component = comp.get();
                if (auto* sr = dynamic_cast<engine::SpriteRenderer*>(comp.get())) {
                    if (!sr->enabled() || sr->sprite().empty())
                        continue;
                    d.kind = Drawable::Kind::Sprite;
                    Sorting(*sr, d, cam);
                } else if (auto* tm = dynamic_cast<engine::TextMesh*>(comp.get())) {
                    if (!tm->enabled() || tm->text().empty())
                        continue;
                    d.kind = Drawable::Kind::Text;
                    Sorting(*tm, d, cam);
                } else if (auto* lr = dynamic_cast<engine::LineRenderer*>(comp.get())) {
                    if (!lr->enabled() || lr->positionCount() < 2)
                        continue;
                    d.kind = Drawable::Kind::Line;
                    Sorting(*lr, d, cam);
                } else if (auto* ps = dynamic_cast<engine::ParticleSystem*>(comp.get())) {
                    if (!ps->enabled() || ps->particleCount() == 0)
                        continue;
                    d.kind = Drawable::Kind::Particles;
                    // Particle systems bypass Sorting: their layer is looked up by name, and an
                    // enclosing group has no effect on them.
                    d.layer = engine::SortingLayer::GetLayerValueFromName(ps->sortingLayerName());
                    d.order = ps->sortingOrder();
                    d.depth = cam.WorldToViewportPoint(ps->transform()->position()).z;
                } else {
                    continue;
                }
                // Particles are exempt because their depth is that of the emitter, while the
                // particles themselves may be elsewhere. For a grouped component the depth is the
                // group's, so its members pass or fail this test together.
                if (d.kind != Drawable::Kind::Particles && (d.depth < nearZ || d.depth > farZ))
                    continue;
                list.push_back(d);
            }
        }
        // Of two sprites with equal layer and order at depths 12 and 8, the one at 12 is painted
        // first and the one at 8 covers it. At equal depth the group comes next, which keeps two
        // groups from mixing their members.
        std::sort(list.begin(), list.end(), [](const Drawable& a, const Drawable& b) {
            if (a.layer != b.layer)
                return a.layer < b.layer;
            if (a.order != b.order)
                return a.order < b.order;
            if (a.depth != b.depth)
                return a.depth > b.depth; // farther first
            if (a.group != b.group)
                return a.group < b.group;
            if (a.innerOrder != b.innerOrder)
                return a.innerOrder < b.innerOrder;
            return a.seq < b.seq;
        });
        // The casts trust the kind that was set while gathering. A new kind needs a branch there
        // and a case here.
        for (const Drawable& d : list) {
            switch (d.kind) {
            case Drawable::Kind::Sprite:
                DrawSprite(static_cast<const engine::SpriteRenderer&>(*d.component), cam);
                break;
            case Drawable::Kind::Text:
                DrawTextMesh(static_cast<const engine::TextMesh&>(*d.component), cam);
                break;
            case Drawable::Kind::Line:
                DrawLine(static_cast<const engine::LineRenderer&>(*d.component), cam);
                break;
            case Drawable::Kind::Particles:
                DrawParticles(static_cast<const engine::ParticleSystem&>(*d.component), cam);
                break;
            }
        }
    }

    static ArtSide SideOf(const engine::Renderer& r, engine::Color& tint) {
        // Written before any return, so callers get white whenever the material should not tint.
        tint = engine::Color::white();
        const auto& m = r.sharedMaterial();
        if (!m)
            return ArtSide::Default;
        // The side materials pick the side's colours, which already say who is who; their tint would only
        // muddy them. Other materials tint as they are.
        if (m->name() == "hero")
            return ArtSide::Hero;
        if (m->name() == "enemy")
            return ArtSide::Enemy;
        tint = m->tint();
        return ArtSide::Default;
    }

    // The plane a sprite is drawn in: where its pivot is, its right and up axes in the world (scaled), and
    // whether the picture is mirrored to show which way it faces.
    struct SpritePlane {
        // Mirroring is kept apart from the axes so that it can be done by flipping the picture,
        // while the axes settle where the corners go.
        engine::Vector3 origin, right, up;
        bool mirrorX = false, mirrorY = false;
    };

    // Sprites lying on the ground (the grass, markers) keep their plane. Everything else turns to the
    // camera, so a unit turned sideways or a projectile flying at the camera never shows as a thin sliver:
    // a standing figure turns about the vertical (it keeps its height as the tilted camera sees it) and is
    // mirrored for the side it faces; anything else (projectiles, bars) lies in the screen's plane along
    // the direction its right axis points on screen.
    static SpritePlane PlaneFor(const engine::Transform& t, const engine::Camera& cam) {
        using engine::Vector3;
        const Vector3 scale = t.lossyScale();
        // Sizes without sign: a negative scale is turned into the mirror flags below. Only a
        // sprite lying flat keeps its signed scale in the axes.
        const float sx = std::abs(scale.x), sy = std::abs(scale.y);
        const Vector3 right = t.right(), up = t.up(), forward = t.forward();
        SpritePlane plane{t.position(), right * scale.x, up * scale.y};
        // A limit of 0.7 means the face is within about 45 degrees of straight up or down.
        if (std::abs(forward.y) > kLyingFlat)
            return plane;
        const engine::Transform& view = *cam.transform();
        // An up axis above 0.95 leans at most about 18 degrees from the vertical.
        if (up.y > kStandingUp) {
            // The camera's right axis with its height taken out, so the figure stays upright in
            // the world. If nothing is left, because that axis is vertical, the world's right is
            // used instead of normalising a zero vector.
            Vector3 across{view.right().x, 0, view.right().z};
            across = across.sqrMagnitude() > 1e-8f ? across.normalized() : Vector3::right();
            plane.right = across * sx;
            plane.up = Vector3::up() * sy;
            // Facing clearly to one side: the picture looks that way (the figures are drawn looking to
            // the left). Facing into or out of the screen: as its own right axis says.
            const float facing = Vector3::Dot(forward, across);
            // A figure facing the right of the screen with a positive scale gives true != false
            // and is mirrored, so the picture drawn looking left now looks right. A negative x
            // scale is a mirroring of its own, and the two cancel out.
            plane.mirrorX =
                (std::abs(facing) > kFacingSideways ? facing > 0 : Vector3::Dot(right, across) < 0) !=
                (scale.x < 0);
            return plane;
        }
        const Vector3 camRight = view.right(), camUp = view.up();
        auto onScreen = [&](Vector3 v) {
            return engine::Vector2{Vector3::Dot(v, camRight), Vector3::Dot(v, camUp)};
        };
        engine::Vector2 a = onScreen(right), b = onScreen(up);
        // The fallback turns the up axis a quarter clockwise, so an up of (0, 1) gives a right of
        // (1, 0). If both axes are too short on screen, the screen's own right is taken, and
        // normalising always has a real direction to work on.
        if (a.sqrMagnitude() < kEdgeOn * kEdgeOn) // right axis points at the camera: follow the up axis
            a = b.sqrMagnitude() >= kEdgeOn * kEdgeOn ? engine::Vector2{b.y, -b.x} : engine::Vector2{1, 0};
        a = a.normalized();
        // The direction a quarter turn counter-clockwise from a, so the sprite keeps a right angle
        // between its axes on screen.
        const engine::Vector2 n{-a.y, a.x};
        plane.right = (camRight * a.x + camUp * a.y) * sx;
        plane.up = (camRight * n.x + camUp * n.y) * sy;
        plane.mirrorX = scale.x < 0;
        // When the sprite's real up axis runs against n, it is seen upside down or from behind,
        // and the picture is flipped to match. With n (0, 1) and b (0, -1) the product is -1, so a
        // positive y scale gives a flip.
        plane.mirrorY = (b.x * n.x + b.y * n.y < 0) != (scale.y < 0);
        return plane;
    }

    // Combines four things: the picture for the side, the pose from the animator, the plane from
    // PlaneFor and the camera's projection. It works out four corners in output pixels, then
    // paints either a plain rectangle or two triangles.
    void DrawSprite(const engine::SpriteRenderer& sr, const engine::Camera& cam) {
        engine::Color tint;
        ArtSide side = SideOf(sr, tint);
        Texture* tex = &Sprite(sr.sprite(), side);
        if (IsMissing(*tex))
            ++stats.missing;
        if (!tex->texture)
            return;
        const SpriteSpec& spec = tex->spec;
        engine::Vector2 size = sr.size();
        float w = size.x > 0 ? size.x : static_cast<float>(spec.width) / kDefaultPixelsPerUnit;
        float h = size.y > 0 ? size.y : static_cast<float>(spec.height) / kDefaultPixelsPerUnit;
        Pose pose = PoseFor(AnimatorOf(sr));
        engine::Color c = Multiply(sr.color(), tint);
        c.a *= pose.alpha;
        // About half a step of 8-bit opacity, so there is nothing to see. Figures that have
        // finished their death fade end here.
        if (c.a <= 0.002f)
            return;
        // Corners about the pivot, posed, laid out in the plane the sprite is drawn in, then through the
        // camera.
        const float x0 = -spec.pivotX * w, x1 = (1 - spec.pivotX) * w;
        // The pivot is a fraction measured from the bottom left. With pivotY 0 and a height of 3
        // the corners run from 0 to 3, so the figure stands on its position; with 0.5 they run
        // from -1.5 to 1.5.
        const float y0 = -spec.pivotY * h, y1 = (1 - spec.pivotY) * h;
        const float ca = std::cos(pose.angle * kPi / 180), sa = std::sin(pose.angle * kPi / 180);
        const SpritePlane plane = PlaneFor(*sr.transform(), cam);
        auto corner = [&](float x, float y) {
            x *= pose.scale;
            y *= pose.scale;
            // Scale and turn act about the pivot and the offset is added last, in units of the
            // sprite's size, so a bounce always goes along the plane's up axis. Mirroring only
            // changes the texture side, so a lean turns the same way for both facings.
            float rx = x * ca - y * sa + pose.dx * w, ry = x * sa + y * ca + pose.dy * h;
            engine::Vector3 sp = cam.WorldToScreenPoint(plane.origin + plane.right * rx + plane.up * ry);
            return Out(sp.x, sp.y);
        };
        SDL_FPoint bl = corner(x0, y0), br = corner(x1, y0), tr = corner(x1, y1), tl = corner(x0, y1);
        // Inequality works as an exclusive or: a sprite flipped by its own flag and by the plane
        // shows unflipped.
        const bool flipX = sr.flipX() != plane.mirrorX, flipY = sr.flipY() != plane.mirrorY;
        float u0 = flipX ? 1.0f : 0.0f, u1 = 1 - u0;
        float v0 = flipY ? 0.0f : 1.0f, v1 = 1 - v0; // v0 at the bottom edge
        SDL_Color col = ToSdl(c);
        ++stats.sprites;
        // Upright sprites under a camera that only tilts come out as plain rectangles: the fast path.
        const float eps = 0.05f;
        // All four edges must be straight to within a twentieth of a pixel; a pose with a visible
        // turn goes to the triangles below.
        if (std::abs(bl.y - br.y) < eps && std::abs(tl.y - tr.y) < eps && std::abs(bl.x - tl.x) < eps &&
            std::abs(br.x - tr.x) < eps) {
            SDL_FRect dst{std::min(bl.x, br.x), std::min(tl.y, bl.y), std::abs(br.x - bl.x),
                          std::abs(bl.y - tl.y)};
            int flip = SDL_FLIP_NONE;
            // The rectangle was built from minimum and absolute values, which loses the order of
            // the corners. If the right corner landed left of the left one, that counts as another
            // flip. Output y points down, so a bottom edge with the smaller y means upside down.
            if ((br.x < bl.x) != flipX)
                flip |= SDL_FLIP_HORIZONTAL;
            if ((bl.y < tl.y) != flipY)
                flip |= SDL_FLIP_VERTICAL;
            SDL_SetTextureColorMod(tex->texture, col.r, col.g, col.b);
            SDL_SetTextureAlphaMod(tex->texture, col.a);
            SDL_RenderCopyExF(target, tex->texture, nullptr, &dst, 0, nullptr,
                              static_cast<SDL_RendererFlip>(flip));
            return;
        }
        SDL_Vertex v[4] = {
            {bl, col, {u0, v0}}, {br, col, {u1, v0}}, {tr, col, {u1, v1}}, {tl, col, {u0, v1}}};
        const int idx[6] = {0, 1, 2, 0, 2, 3};
        // On this path the colour travels in the vertices, so the modulation left by an earlier
        // draw of the shared texture is set back to neutral.
        SDL_SetTextureColorMod(tex->texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex->texture, 255);
        SDL_RenderGeometry(target, tex->texture, v, 4, idx, 6);
    }

    // Draws plain lines placed by the anchor. The text always faces the screen: the transform
    // gives only its position and height, not a turn.
    void DrawTextMesh(const engine::TextMesh& tm, const engine::Camera& cam) {
        const engine::Transform* t = tm.transform();
        engine::Vector3 at = t->position();
        engine::Vector3 sp = cam.WorldToScreenPoint(at);
        float ppu = PixelsPerUnit(cam, at);
        float heightCanvas = tm.characterSize() * std::abs(t->lossyScale().y) * ppu;
        // Rewards and labels stay readable however small their template makes them.
        heightCanvas = std::max(heightCanvas, kMinWorldTextHeight);
        // The minimum height was applied in canvas pixels, so it shrinks with the window: 26
        // becomes 13 output pixels at scale 0.5.
        int px = static_cast<int>(std::lround(heightCanvas * scale));
        if (px < 3)
            return;
        engine::Color tint;
        SideOf(tm, tint);
        SDL_Color col = ToSdl(Multiply(tm.color(), tint));
        if (col.a == 0)
            return;
        std::vector<std::string> lines;
        {
            // Markup is removed and not applied, so the whole text has one colour and size. The
            // split keeps empty lines: "a\n" gives "a" and an empty second line, which still takes
            // up height.
            std::string plain = engine::RichText::Strip(tm.text());
            size_t start = 0;
            for (size_t pos; (pos = plain.find('\n', start)) != std::string::npos; start = pos + 1)
                lines.push_back(plain.substr(start, pos - start));
            lines.push_back(plain.substr(start));
        }
        Face face = FaceFor(tm.text(), false, false);
        TTF_Font* f = Font(face, px);
        if (!f)
            return;
        const float lineH = static_cast<float>(TTF_FontLineSkip(f));
        float total = lineH * static_cast<float>(lines.size());
        SDL_FPoint anchor = Out(sp.x, sp.y);
        // Anchor values run row by row, three to a row: 4 gives column 1 and row 1, the middle of
        // the centre.
        int a = static_cast<int>(tm.anchor());
        int col3 = a % 3, row3 = a / 3; // left/centre/right, upper/middle/lower
        // For a block 40 pixels high, the middle row starts 20 above the anchor, and the lower row
        // starts 40 above it so that the text ends there.
        float top = anchor.y - (row3 == 0 ? 0 : row3 == 1 ? total / 2 : total);
        for (size_t i = 0; i < lines.size(); ++i) {
            float lw = static_cast<float>(Measure(lines[i], face, px).x);
            float x = anchor.x - (col3 == 0 ? 0 : col3 == 1 ? lw / 2 : lw);
            // A dark edge keeps world texts (rewards, labels) readable on any ground.
            SDL_Color shadow{0, 0, 0, static_cast<Uint8>(col.a * 0.6f)};
            // The shadow's offset grows with the text, 2 pixels at size 28, and is never below 1.
            // It is painted before the text, otherwise it would cover it.
            float o = std::max(1.0f, static_cast<float>(px) / 14);
            DrawText(lines[i], face, px, x + o, top + lineH * static_cast<float>(i) + o, shadow);
            DrawText(lines[i], face, px, x, top + lineH * static_cast<float>(i), col);
        }
        ++stats.texts;
    }

    // Builds a quad by moving both ends half the width to each side along the normal. From (0, 0)
    // to (10, 0) with width 4 the corners lie at y 2 and -2. Points that coincide are skipped, as
    // the normal would divide by zero.
    void Segment(SDL_FPoint a, SDL_FPoint b, float width, SDL_Color c) {
        float dx = b.x - a.x, dy = b.y - a.y, len = std::sqrt(dx * dx + dy * dy);
        if (len < 1e-4f)
            return;
        float nx = -dy / len * width / 2, ny = dx / len * width / 2;
        SDL_Vertex v[4] = {{{a.x + nx, a.y + ny}, c, {0, 0}},
                           {{b.x + nx, b.y + ny}, c, {0, 0}},
                           {{b.x - nx, b.y - ny}, c, {0, 0}},
                           {{a.x - nx, a.y - ny}, c, {0, 0}}};
        const int idx[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(target, nullptr, v, 4, idx, 6);
    }

    void DrawLine(const engine::LineRenderer& lr, const engine::Camera& cam) {
        const engine::Transform* t = lr.transform();
        std::vector<SDL_FPoint> pts;
        engine::Vector3 first{};
        for (int i = 0; i < lr.positionCount(); ++i) {
            engine::Vector3 w = lr.useWorldSpace() ? lr.GetPosition(i) : t->TransformPoint(lr.GetPosition(i));
            // The first point stands for the whole line when its width is worked out, so the line
            // keeps one width however far its other points are.
            if (i == 0)
                first = w;
            engine::Vector3 sp = cam.WorldToScreenPoint(w);
            pts.push_back(Out(sp.x, sp.y));
        }
        // Closes the shape with a copy of the first point. DrawWorld only lets lines with at least
        // two points through, so front exists.
        if (lr.loop())
            pts.push_back(pts.front());
        engine::Color tint;
        SideOf(lr, tint);
        SDL_Color c = ToSdl(Multiply(lr.color(), tint));
        float width = std::max(1.0f, lr.width() * PixelsPerUnit(cam, first) * scale);
        // The segments have no texture, so SDL blends them by the renderer's draw mode and not by
        // a texture's.
        SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_BLEND);
        for (size_t i = 1; i < pts.size(); ++i)
            Segment(pts[i - 1], pts[i], width, c);
        ++stats.lines;
    }

    void DrawParticles(const engine::ParticleSystem& ps, const engine::Camera& cam) {
        Texture& dot = Sprite("particle", ArtSide::Default);
        if (!dot.texture || ps.particles().empty())
            return;
        // Taken once at the emitter and used for all its particles, so they do not shrink with
        // their own distance.
        float ppu = PixelsPerUnit(cam, ps.transform()->position()) * scale;
        for (const engine::Particle& p : ps.particles()) {
            engine::Vector3 sp = cam.WorldToScreenPoint(p.position);
            SDL_FPoint c = Out(sp.x, sp.y);
            // The soft dot's bright core is about half its picture.
            float s = std::max(2.0f, p.size * ppu * 2);
            SDL_Color col = ToSdl(p.color);
            SDL_SetTextureColorMod(dot.texture, col.r, col.g, col.b);
            SDL_SetTextureAlphaMod(dot.texture, col.a);
            SDL_FRect d{c.x - s / 2, c.y - s / 2, s, s};
            SDL_RenderCopyF(target, dot.texture, nullptr, &d);
            ++stats.particles;
        }
    }

    // ---- user interface ----

    SDL_FRect OutRect(const engine::Rect& r) const {
        // The canvas has y up and the output y down, so the corner that becomes the top left is
        // the one with the largest y.
        SDL_FPoint tl = Out(r.xMin(), r.yMax());
        return {tl.x, tl.y, r.width * scale, r.height * scale};
    }

    // Sets the clip for one item, starting from the canvas each time, so nothing carries over from
    // the item before.
    void SetClip(const engine::UiDrawItem& item) {
        SDL_Rect clip = canvasRect;
        if (item.clipped) {
            SDL_FRect c = OutRect(item.clipRect);
            SDL_Rect cr{static_cast<int>(std::floor(c.x)), static_cast<int>(std::floor(c.y)),
                        static_cast<int>(std::ceil(c.w)), static_cast<int>(std::ceil(c.h))};
            SDL_Rect both;
            // An item wholly outside its mask gets an empty rectangle. Passing none at all would
            // turn clipping off and show it.
            if (!SDL_IntersectRect(&clip, &cr, &both))
                both = {0, 0, 0, 0};
            clip = both;
        }
        SDL_RenderSetClipRect(target, &clip);
    }

    // Items are painted in the order the draw list gives, later ones on top. Fully transparent
    // ones are passed over and not counted.
    void DrawUi(engine::World& world) {
        engine::UiDrawList list = engine::UiDrawList::Collect(world);
        for (const engine::UiDrawItem& item : list.items) {
            if (item.color.a <= 0)
                continue;
            SetClip(item);
            if (item.kind == engine::UiDrawItem::Kind::Text)
                DrawUiText(item);
            else
                DrawUiImage(item);
            ++stats.uiItems;
        }
        // Puts the canvas clip back, since the last item may have left a narrower one.
        SDL_RenderSetClipRect(target, &canvasRect);
    }

    void DrawUiImage(const engine::UiDrawItem& item) {
        SDL_FRect dst = OutRect(item.screenRect);
        SDL_Color col = ToSdl(item.color);
        // An image without a sprite is a plain rectangle in the item's colour.
        if (item.sprite.empty()) {
            SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(target, col.r, col.g, col.b, col.a);
            SDL_RenderFillRectF(target, &dst);
            return;
        }
        Texture& tex = Sprite(item.sprite, ArtGenerator::DefaultSide(item.sprite));
        if (IsMissing(tex))
            ++stats.missing;
        if (!tex.texture)
            return;
        SDL_SetTextureColorMod(tex.texture, col.r, col.g, col.b);
        SDL_SetTextureAlphaMod(tex.texture, col.a);
        const float tw = static_cast<float>(tex.spec.width), th = static_cast<float>(tex.spec.height);
        using Type = engine::Image::Type;
        // The left border, the sprite's or the item's, decides whether a picture counts as sliced;
        // without one it is stretched like a simple picture.
        if (item.kind == engine::UiDrawItem::Kind::Image && item.imageType == Type::Sliced &&
            (tex.spec.borderLeft > 0 || item.borderLeft > 0)) {
            DrawSliced(tex, item, dst);
            return;
        }
        // From 0.999 up a radial fill counts as complete and is drawn as a simple picture. Other
        // fill methods take that way too, through uvRect.
        if (item.kind == engine::UiDrawItem::Kind::Image && item.imageType == Type::Filled &&
            item.fillAmount < 0.999f &&
            (item.fillMethod == engine::Image::FillMethod::Radial90 ||
             item.fillMethod == engine::Image::FillMethod::Radial180 ||
             item.fillMethod == engine::Image::FillMethod::Radial360)) {
            DrawRadial(tex, item, dst, col);
            return;
        }
        if (item.kind == engine::UiDrawItem::Kind::Image && item.imageType == Type::Tiled) {
            DrawTiled(tex, dst);
            return;
        }
        const engine::Rect& uv = item.uvRect;
        // Texture coordinates count from the bottom and pixel rows from the top, hence 1 - yMax.
        // For a picture 64 high, a uvRect from 0.5 to 1 gives row 0 and height 32, its upper half.
        // At least one pixel is always taken, so a very narrow strip is not lost.
        SDL_Rect src{static_cast<int>(std::lround(uv.xMin() * tw)),
                     static_cast<int>(std::lround((1 - uv.yMax()) * th)),
                     std::max(1, static_cast<int>(std::lround(uv.width * tw))),
                     std::max(1, static_cast<int>(std::lround(uv.height * th)))};
        SDL_RenderCopyF(target, tex.texture, &src, &dst);
    }

    // Cuts the picture into nine parts: corners keep their border size, edges stretch along one
    // direction and the centre along both.
    void DrawSliced(Texture& tex, const engine::UiDrawItem& item, SDL_FRect dst) {
        const SpriteSpec& s = tex.spec;
        // Borders: in texture pixels for the source, in canvas pixels (the item's, else the sprite's) on
        // screen.
        float sl = s.borderLeft, sr = s.borderRight, sb = s.borderBottom, st = s.borderTop;
        float dl = (item.borderLeft > 0 ? item.borderLeft : sl) * scale;
        float dr = (item.borderRight > 0 ? item.borderRight : sr) * scale;
        float db = (item.borderBottom > 0 ? item.borderBottom : sb) * scale;
        float dt = (item.borderTop > 0 ? item.borderTop : st) * scale;
        // A rectangle smaller than its borders shrinks them evenly.
        if (dl + dr > dst.w && dl + dr > 0) {
            // Borders of 30 and 30 in a width of 40 give k = 2/3, so each becomes 20. Without this
            // the two sides would overlap.
            float k = dst.w / (dl + dr);
            dl *= k, dr *= k;
        }
        if (db + dt > dst.h && db + dt > 0) {
            float k = dst.h / (db + dt);
            db *= k, dt *= k;
        }
        const float tw = static_cast<float>(s.width), th = static_cast<float>(s.height);
        // The four cut lines in each direction, in the texture and on screen. Rows run from the
        // top, so the top border comes first in y.
        const float sx[4] = {0, sl, tw - sr, tw}, sy[4] = {0, st, th - sb, th};
        const float dx[4] = {dst.x, dst.x + dl, dst.x + dst.w - dr, dst.x + dst.w};
        const float dy[4] = {dst.y, dst.y + dt, dst.y + dst.h - db, dst.y + dst.h};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                SDL_Rect src{static_cast<int>(sx[i]), static_cast<int>(sy[j]),
                             static_cast<int>(sx[i + 1] - sx[i]), static_cast<int>(sy[j + 1] - sy[j])};
                SDL_FRect d{dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]};
                // A border of 0, or a box used up by its borders, leaves parts with no area, which
                // are skipped.
                if (src.w <= 0 || src.h <= 0 || d.w <= 0 || d.h <= 0)
                    continue;
                SDL_RenderCopyF(target, tex.texture, &src, &d);
            }
    }

    void DrawTiled(Texture& tex, SDL_FRect dst) {
        const float w = static_cast<float>(tex.spec.width) * scale,
                    h = static_cast<float>(tex.spec.height) * scale;
        // Tiles under a pixel would make the loops below run very long, and a size of 0 would
        // never end them.
        if (w < 1 || h < 1)
            return;
        SDL_Rect old;
        SDL_RenderGetClipRect(target, &old);
        SDL_Rect box{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(std::ceil(dst.w)),
                     static_cast<int>(std::ceil(dst.h))};
        SDL_Rect both;
        if (!SDL_IntersectRect(&old, &box, &both))
            return;
        // Tiles are drawn whole from the top left, and the clip cuts off what sticks out: a box
        // 100 wide with tiles of 32 takes four columns, the last showing 4 pixels. The box is
        // intersected with the old clip so that an enclosing mask still holds.
        SDL_RenderSetClipRect(target, &both);
        for (float y = dst.y; y < dst.y + dst.h; y += h)
            for (float x = dst.x; x < dst.x + dst.w; x += w) {
                SDL_FRect d{x, y, w, h};
                SDL_RenderCopyF(target, tex.texture, nullptr, &d);
            }
        SDL_RenderSetClipRect(target, &old);
    }

    // A radial fill: the wedge from the origin's direction, fillAmount of the whole turn (of 90, 180 or 360
    // degrees), as a fan of triangles over the picture.
    void DrawRadial(Texture& tex, const engine::UiDrawItem& item, SDL_FRect dst, SDL_Color col) {
        using FM = engine::Image::FillMethod;
        float sweep = item.fillMethod == FM::Radial360   ? 360.0f
                      : item.fillMethod == FM::Radial180 ? 180.0f
                                                         : 90.0f;
        // Pivot in 0..1 of the rectangle (y down) and the start direction (degrees, 0 = right, y up).
        float px = 0.5f, py = 0.5f, start = 0;
        // Keeps the index within the four entries of the tables below.
        int o = item.fillOrigin & 3;
        if (item.fillMethod == FM::Radial360) {
            static const float starts[4] = {270, 0, 90, 180}; // bottom, right, top, left
            start = starts[o];
        } else if (item.fillMethod == FM::Radial180) {
            static const float pivots[4][2] = {
                {0.5f, 1}, {0, 0.5f}, {0.5f, 0}, {1, 0.5f}}; // bottom, left, top, right
            static const float starts[4] = {180, 90, 0, 270};
            px = pivots[o][0], py = pivots[o][1], start = starts[o];
            // The tables hold the start of a clockwise fill; the other direction starts at the far
            // end of the same half. From the bottom, clockwise runs from 180 degrees over the top
            // to 0, and the opposite way starts at 360, which is 0.
            if (!item.fillClockwise)
                start += 180;
        } else {
            static const float pivots[4][2] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}}; // bottom-left, top-left, ...
            static const float starts[4] = {90, 0, 270, 180};
            px = pivots[o][0], py = pivots[o][1], start = starts[o];
            // The same for a quarter: at the bottom left, clockwise runs from 90 down to 0 and the
            // other way from 0 up to 90.
            if (!item.fillClockwise)
                start -= 90;
        }
        const float dir = item.fillClockwise ? -1.0f : 1.0f;
        const float amount = std::clamp(item.fillAmount, 0.0f, 1.0f);
        if (amount <= 0)
            return;
        const float cx = dst.x + px * dst.w, cy = dst.y + py * dst.h;
        // Where a ray from the pivot leaves the rectangle.
        auto edge = [&](float deg) {
            float a = deg * kPi / 180;
            // The sine is negated because angles are given with y up and the output has y down.
            float ux = std::cos(a), uy = -std::sin(a);
            // Takes the shortest distance to the sides the ray is heading for, since that one is
            // met first. The small limits skip sides the ray runs parallel to, which would mean a
            // division by zero.
            float t = 1e9f;
            if (ux > 1e-6f)
                t = std::min(t, (dst.x + dst.w - cx) / ux);
            if (ux < -1e-6f)
                t = std::min(t, (dst.x - cx) / ux);
            if (uy > 1e-6f)
                t = std::min(t, (dst.y + dst.h - cy) / uy);
            if (uy < -1e-6f)
                t = std::min(t, (dst.y - cy) / uy);
            if (t > 1e8f)
                t = 0;
            return SDL_FPoint{cx + ux * t, cy + uy * t};
        };
        auto vertex = [&](SDL_FPoint p) {
            // Texture coordinates follow from the position in the rectangle, so the wedge uncovers
            // the picture in place and does not distort it. A rectangle without width or height
            // gives 0 instead of a division by zero.
            return SDL_Vertex{
                p, col, {dst.w > 0 ? (p.x - dst.x) / dst.w : 0, dst.h > 0 ? (p.y - dst.y) / dst.h : 0}};
        };
        std::vector<SDL_Vertex> v{vertex({cx, cy})};
        const float total = sweep * amount;
        // One edge point for every 3 degrees or less. A quarter of a full circle is 90 degrees, so
        // 30 steps, 31 edge points and 30 triangles around the pivot.
        const int steps = std::max(2, static_cast<int>(std::ceil(total / 3)));
        for (int i = 0; i <= steps; ++i)
            v.push_back(
                vertex(edge(start + dir * total * static_cast<float>(i) / static_cast<float>(steps))));
        std::vector<int> idx;
        for (int i = 1; i + 1 < static_cast<int>(v.size()); ++i)
            idx.insert(idx.end(), {0, i, i + 1});
        SDL_SetTextureColorMod(tex.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex.texture, 255);
        SDL_RenderGeometry(target, tex.texture, v.data(), static_cast<int>(v.size()), idx.data(),
                           static_cast<int>(idx.size()));
    }

    // Text laid out in canvas units at scale 1 (for measuring) or in output pixels (for drawing).
    struct Piece {
        // A stretch of text with one face, size and colour, usually a word with the spaces after
        // it.
        std::string text;
        Face face;
        int px;
        SDL_Color color;
        float x = 0; // from the line's start
        float w = 0;
    };
    // The width leaves out trailing spaces once Layout has finished; the height is that of the
    // tallest font used in the line.
    struct Line {
        std::vector<Piece> pieces;
        float width = 0;
        float height = 0;
    };

    // Fills lines greedily, word by word, and always returns at least one. The factor k turns
    // canvas units into the wanted pixels: the renderer's scale for drawing, 1 for measuring.
    // maxWidth must already be in those target pixels, and 0 or less means no limit.
    std::vector<Line> Layout(const std::vector<engine::TextRun>& runs, float fontSize, bool bold, bool italic,
                             float k, float maxWidth, bool wrap, Family family = Family::Sans) {
        std::vector<Line> lines(1);
        auto lineHeightFor = [&](Face face, int px) {
            TTF_Font* f = Font(face, px);
            return f ? static_cast<float>(TTF_FontLineSkip(f)) : static_cast<float>(px) * 1.2f;
        };
        const int basePx = std::max(1, static_cast<int>(std::lround(fontSize * k)));
        // Gives the first line a height before any word arrives, so an empty label still measures
        // one line.
        lines.back().height = lineHeightFor(Face{family, Style::Regular}, basePx);
        for (const engine::TextRun& run : runs) {
            // A run without a size of its own takes the label's. At least 1 pixel is kept however
            // small the scale is.
            int px = std::max(1, static_cast<int>(std::lround(
                                     (run.size > 0 ? static_cast<float>(run.size) : fontSize) * k)));
            SDL_Color c = ToSdl(run.color);
            // Words with the spaces after them, and line breaks.
            size_t i = 0;
            const std::string& s = run.text;
            while (i < s.size()) {
                if (s[i] == '\n') {
                    lines.emplace_back();
                    // A line opened by a line break gets its height at once, so blank lines keep
                    // their space. Lines opened by wrapping get theirs from the piece that
                    // follows.
                    lines.back().height = lineHeightFor(Face{family, Style::Regular}, px);
                    ++i;
                    continue;
                }
                size_t j = i;
                while (j < s.size() && s[j] != ' ' && s[j] != '\n')
                    ++j;
                // Spaces stay with the word before them, so "ab  cd" splits into "ab  " and "cd",
                // and joining the pieces gives the text back.
                while (j < s.size() && s[j] == ' ')
                    ++j;
                std::string word = s.substr(i, j - i);
                i = j;
                Face face = FaceFor(word, bold || run.bold, italic || run.italic, family);
                float w = static_cast<float>(Measure(word, face, px).x);
                Line* line = &lines.back();
                std::string trimmed = word;
                while (!trimmed.empty() && trimmed.back() == ' ')
                    trimmed.pop_back();
                // Wrapping is decided without the trailing spaces, which may stick out unseen.
                // With 60 of 100 used, a word of 38 plus a space of 5 still fits.
                float tw = static_cast<float>(Measure(trimmed, face, px).x);
                // A line that is still empty takes the word however wide it is, otherwise an
                // overlong word would only produce empty lines. The half pixel absorbs rounding.
                if (wrap && maxWidth > 0 && !line->pieces.empty() && line->width + tw > maxWidth + 0.5f) {
                    lines.emplace_back();
                    // The pointer is fetched again because adding a line can move the whole
                    // vector.
                    line = &lines.back();
                }
                // Chinese texts have no spaces: break them between characters when one word is too wide.
                if (wrap && maxWidth > 0 && tw > maxWidth && face.cjk()) {
                    size_t a = 0;
                    while (a < word.size()) {
                        size_t b = a + 1;
                        // UTF-8 continuation bytes have the form 10xxxxxx. Taking them along keeps
                        // a character whole, such as the three bytes of a Chinese one.
                        while (b < word.size() && (static_cast<unsigned char>(word[b]) & 0xC0) == 0x80)
                            ++b;
                        std::string ch = word.substr(a, b - a);
                        float cw = static_cast<float>(Measure(ch, face, px).x);
                        if (!line->pieces.empty() && line->width + cw > maxWidth + 0.5f) {
                            lines.emplace_back();
                            line = &lines.back();
                        }
                        line->pieces.push_back({ch, face, px, c, line->width, cw});
                        line->width += cw;
                        line->height = std::max(line->height, lineHeightFor(face, px));
                        a = b;
                    }
                    continue;
                }
                line->pieces.push_back({word, face, px, c, line->width, w});
                line->width += w;
                line->height = std::max(line->height, lineHeightFor(face, px));
            }
        }
        // Trailing spaces do not count towards a line's width.
        for (Line& l : lines)
            if (!l.pieces.empty()) {
                // Only the last piece can end the line in spaces. Its text is kept, and just the
                // line's width is shortened, which is what centring and right alignment go by.
                Piece& last = l.pieces.back();
                std::string t = last.text;
                while (!t.empty() && t.back() == ' ')
                    t.pop_back();
                l.width = last.x + static_cast<float>(Measure(t, last.face, last.px).x);
            }
        return lines;
    }

    // The family a label names; a name the game has no font for is said once and drawn in the game's own.
    Family FamilyOf(const std::string& name) {
        // An unknown name is no failure: the label still gets a usable family, and the set limits
        // the warning to one per name.
        if (std::optional<Family> family = FontCatalog::FamilyNamed(name))
            return *family;
        if (unknownFonts.insert(name).second)
            engine::Log::Warn("The font \"" + name + "\" is not one the game has; its texts use DejaVu Sans");
        return Family::Sans;
    }

    static float LinesHeight(const std::vector<Line>& lines, float lineSpacing) {
        // Spacing is applied between lines but not after the last: three lines of 20 with spacing
        // 1.5 make 30 + 30 + 20 = 80.
        float total = 0;
        for (size_t i = 0; i < lines.size(); ++i)
            total += lines[i].height * (i + 1 < lines.size() ? lineSpacing : 1.0f);
        return total;
    }

    // A label's lines as they fit its box (output pixels). Cut short, the lines that do not fit below are
    // left out and the last shown ends with an ellipsis; the first line always shows, so a label never
    // disappears in a box too small for it.
    std::vector<Line> LayOutLabel(const engine::UiDrawItem& item, const SDL_FRect& box) {
        // Both drawing and LabelLines go through here, so the lines reported are the lines
        // painted.
        const Family family = FamilyOf(item.font);
        std::vector<Line> lines =
            Layout(item.runs, item.fontSize, item.bold, item.italic, scale, box.w, item.wrap, family);
        if (!item.truncate || lines.size() < 2 || LinesHeight(lines, item.lineSpacing) <= box.h + 0.5f)
            return lines;
        // Height of the first n lines, the spacing counted between lines only.
        auto heightOf = [&](size_t n) {
            float h = 0;
            for (size_t i = 0; i < n; ++i)
                h += lines[i].height * (i + 1 < n ? item.lineSpacing : 1.0f);
            return h;
        };
        size_t keep = 1;
        // With lines of 20, spacing 1 and a box of 45, two lines take 40 and fit while three take
        // 60, so keep ends at 2.
        while (keep < lines.size() && heightOf(keep + 1) <= box.h + 0.5f)
            ++keep;
        lines.resize(keep);
        Line& last = lines.back();
        // A blank last line has no piece to carry the ellipsis and is returned as it is.
        if (last.pieces.empty())
            return lines;
        // Characters come off the end until the ellipsis fits in the box.
        Piece& tail = last.pieces.back();
        while (!tail.text.empty() && tail.text.back() == ' ')
            tail.text.pop_back();
        auto width = [&] {
            return tail.x + static_cast<float>(Measure(tail.text + kEllipsis, tail.face, tail.px).x);
        };
        // Only the last piece is shortened, a whole UTF-8 character at a time. The loop ends when
        // the text is used up, so in a very narrow box the ellipsis alone remains even if it is
        // too wide.
        while (width() > box.w + 0.5f && !tail.text.empty()) {
            size_t cut = tail.text.size() - 1;
            while (cut > 0 && (static_cast<unsigned char>(tail.text[cut]) & 0xC0) == 0x80)
                --cut;
            tail.text.erase(cut);
        }
        tail.text += kEllipsis;
        // Measured anew because the text has changed and DrawUiText aligns the line by this width.
        tail.w = static_cast<float>(Measure(tail.text, tail.face, tail.px).x);
        last.width = tail.x + tail.w;
        return lines;
    }

    // Places the lines in the box by the alignment, which is coded like the anchor of a world
    // text: the remainder by 3 is the column, the quotient the row.
    void DrawUiText(const engine::UiDrawItem& item) {
        SDL_FRect box = OutRect(item.screenRect);
        std::vector<Line> lines = LayOutLabel(item, box);
        float total = LinesHeight(lines, item.lineSpacing);
        int a = static_cast<int>(item.alignment);
        int col3 = a % 3, row3 = a / 3;
        float y = box.y + (row3 == 0 ? 0 : row3 == 1 ? (box.h - total) / 2 : box.h - total);
        // Only the opacity of the item's colour is used here, as a factor; the colours themselves
        // come from the runs.
        const float alpha = std::clamp(item.color.a, 0.0f, 1.0f);
        for (const Line& line : lines) {
            float x = box.x + (col3 == 0 ? 0 : col3 == 1 ? (box.w - line.width) / 2 : box.w - line.width);
            for (const Piece& p : line.pieces) {
                const std::string& t = p.text;
                float baseline = y + line.height - static_cast<float>(Measure(t, p.face, p.px).y);
                SDL_Color c = p.color;
                c.a = static_cast<Uint8>(static_cast<float>(c.a) * alpha);
                if (item.outline) {
                    SDL_Color oc = ToSdl(item.outlineColor);
                    oc.a = static_cast<Uint8>(static_cast<float>(oc.a) * alpha);
                    // The outline is four copies shifted along the diagonals, painted before the
                    // text so that it lies on top. The shift is at least one output pixel, so the
                    // outline survives small windows.
                    float odx = std::max(1.0f, std::abs(item.outlineDistance.x) * scale);
                    float ody = std::max(1.0f, std::abs(item.outlineDistance.y) * scale);
                    for (auto [sx, sy] :
                         std::initializer_list<std::array<float, 2>>{{-1, -1}, {1, -1}, {-1, 1}, {1, 1}})
                        DrawText(t, p.face, p.px, x + p.x + sx * odx, baseline + sy * ody, oc);
                }
                DrawText(t, p.face, p.px, x + p.x, baseline, c);
            }
            y += line.height * item.lineSpacing;
        }
    }
};

// ---------------------------------------------------------------------------------------------------------

Renderer::Renderer(SDL_Renderer* target) : impl_(std::make_unique<Impl>()) {
    // The viewport is worked out at once so that OutputToCanvas can answer before the first frame.
    impl_->target = target;
    impl_->UpdateViewport();
}

// Defined here because the unique_ptr needs the full type of Impl to destroy it.
Renderer::~Renderer() = default;

// Generates the pictures ahead of use so that they do not cause pauses while playing. For pictures
// with sides it also makes the side opposite to the default one.
void Renderer::PreloadArt() {
    for (const std::string& id : ArtGenerator::KnownIds()) {
        impl_->Sprite(id, ArtSide::Default);
        if (auto spec = ArtGenerator::Describe(id); spec && spec->sided)
            impl_->Sprite(id,
                          ArtGenerator::DefaultSide(id) == ArtSide::Hero ? ArtSide::Enemy : ArtSide::Hero);
    }
}

// The order matters: viewport first, then background, world, interface and last the cleaning of
// the text cache. Showing the finished frame is left to the caller.
void Renderer::DrawFrame(engine::World& world) {
    Impl& m = *impl_;
    ++m.frame;
    m.stats = {};
    m.UpdateViewport();
    // Starts without a clip, whatever was drawn with this SDL renderer before.
    SDL_RenderSetClipRect(m.target, nullptr);
    // Bars outside the canvas, then the camera's sky colour inside it.
    SDL_SetRenderDrawBlendMode(m.target, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m.target, 12, 10, 16, 255);
    SDL_RenderClear(m.target);
    engine::Camera* cam = engine::Camera::main();
    // Without a main camera the world is left out, but the background and the interface still
    // appear.
    SDL_Color bg = cam ? ToSdl(cam->backgroundColor()) : SDL_Color{46, 62, 44, 255};
    SDL_SetRenderDrawColor(m.target, bg.r, bg.g, bg.b, 255);
    SDL_RenderFillRect(m.target, &m.canvasRect);
    SDL_SetRenderDrawBlendMode(m.target, SDL_BLENDMODE_BLEND);
    // Keeps world objects that reach past the canvas from being painted over the bars.
    SDL_RenderSetClipRect(m.target, &m.canvasRect);
    if (cam)
        m.DrawWorld(world, *cam);
    m.DrawUi(world);
    SDL_RenderSetClipRect(m.target, nullptr);
    // Runs after drawing, so the texts of this frame carry a fresh stamp and stay.
    m.DropOldTexts();
}

// Asks SDL for the size again, so a window resized since the last frame is answered for correctly.
Renderer::Viewport Renderer::viewport() const {
    impl_->UpdateViewport();
    return {impl_->scale, impl_->ox, impl_->oy, impl_->outW, impl_->outH};
}

// The reverse of Impl::Out, using the viewport last worked out. With scale 2 and ox 100, output x
// 300 becomes canvas x 100. Points on the bars give values outside the canvas and are not clamped.
engine::Vector2 Renderer::OutputToCanvas(float x, float y) const {
    const Impl& m = *impl_;
    float s = m.scale > 0 ? m.scale : 1;
    return {(x - m.ox) / s, kCanvasH - (y - m.oy) / s};
}

// Runs the real layout at the current output size, so wrapping and the ellipsis come out as drawn.
// Nothing is painted, but fonts may be opened.
std::vector<std::string> Renderer::LabelLines(const engine::UiDrawItem& item) {
    Impl& m = *impl_;
    m.UpdateViewport();
    std::vector<std::string> out;
    for (const Impl::Line& line : m.LayOutLabel(item, m.OutRect(item.screenRect))) {
        std::string text;
        for (const Impl::Piece& p : line.pieces)
            text += p.text;
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        out.push_back(std::move(text));
    }
    return out;
}

// A reference to the live counters, which DrawFrame resets; copy them to keep the numbers of one
// frame.
const RenderStats& Renderer::stats() const {
    return impl_->stats;
}

const std::set<std::string>& Renderer::missingIds() const {
    return impl_->missing;
}

SpriteSpec Renderer::SpriteSize(const std::string& id) {
    if (auto spec = ArtGenerator::Describe(id))
        return *spec;
    return ArtGenerator::MissingSpec();
}

// Gives the interface code what it needs for its own layout: picture sizes with their borders, and
// text measuring.
void Renderer::InstallUiServices() {
    engine::Image::SetSpriteLookup([](const std::string& id) -> std::optional<engine::SpriteInfo> {
        auto spec = ArtGenerator::Describe(id);
        if (!spec)
            return std::nullopt;
        return engine::SpriteInfo{static_cast<float>(spec->width),
                                  static_cast<float>(spec->height),
                                  spec->borderLeft,
                                  spec->borderBottom,
                                  spec->borderRight,
                                  spec->borderTop};
    });
    // The measurer keeps this bare pointer, so it must not be called once this renderer has been
    // destroyed.
    Impl* m = impl_.get();
    engine::Text::SetMeasurer([m](std::string_view plain, int fontSize, float maxWidth) {
        // The run's size of 0 makes Layout use fontSize. With a factor of 1 the result is in
        // canvas units and does not depend on the window's size; a maxWidth of 0 or less measures
        // without wrapping.
        std::vector<engine::TextRun> runs{{std::string(plain), engine::Color::white(), false, false, 0}};
        auto lines =
            m->Layout(runs, static_cast<float>(fontSize), false, false, 1.0f, maxWidth, maxWidth > 0);
        float w = 0, h = 0;
        for (const auto& l : lines) {
            w = std::max(w, l.width);
            // Heights are added without line spacing, unlike in LinesHeight.
            h += l.height;
        }
        return engine::Vector2{w, h};
    });
}

// ---------------------------------------------------------------------------------------------------------

OffscreenCanvas::OffscreenCanvas(int width, int height) {
    // Checked before SDL is touched. Every failure in this constructor throws, so a finished
    // object always has both its surface and its renderer.
    if (width <= 0 || height <= 0)
        throw std::runtime_error("the picture size must be positive, got " + std::to_string(width) + "x" +
                                 std::to_string(height));
    std::string error;
    if (!sdl::LoadVideo(error))
        throw std::runtime_error(error);
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_)
        throw std::runtime_error(std::string("cannot make a drawing surface: ") + SDL_GetError());
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        // The destructor does not run for an object whose constructor throws, so the surface has
        // to be released here.
        SDL_FreeSurface(surface_);
        throw std::runtime_error(std::string("cannot start the software renderer: ") + SDL_GetError());
    }
}

OffscreenCanvas::~OffscreenCanvas() {
    // The renderer draws into the surface and so has to go first.
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    if (surface_)
        SDL_FreeSurface(surface_);
}

int OffscreenCanvas::width() const {
    return surface_->w;
}

int OffscreenCanvas::height() const {
    return surface_->h;
}

// Returns the pixel as 0xAARRGGBB. Points outside give 0, which cannot be told from a fully
// transparent black pixel.
uint32_t OffscreenCanvas::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h)
        return 0;
    // SDL may hold drawing commands back in a batch; flushing brings them into the surface before
    // it is read.
    SDL_RenderFlush(renderer_);
    // Rows are stepped by pitch, which counts bytes and may be larger than four times the width.
    const auto* row =
        static_cast<const uint8_t*>(surface_->pixels) + static_cast<size_t>(y) * surface_->pitch;
    return reinterpret_cast<const uint32_t*>(row)[x];
}

// On failure returns false with SDL_image's message in error; on success error is left as it was.
bool OffscreenCanvas::SavePng(const std::string& path, std::string& error) const {
    SDL_RenderFlush(renderer_);
    if (IMG_SavePNG(surface_, path.c_str()) != 0) {
        error = IMG_GetError();
        return false;
    }
    return true;
}

} // namespace desktop
