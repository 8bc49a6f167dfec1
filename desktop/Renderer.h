#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "desktop/ArtGenerator.h"
#include "engine/math/Vector2.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {
class World;
struct UiDrawItem;
} // namespace engine

namespace desktop {

// What the last frame drew, by kind.
struct RenderStats {
    int sprites = 0;
    int texts = 0;
    int lines = 0;
    int particles = 0;
    int uiItems = 0;
    int missing = 0; // sprites drawn with the missing-art glyph
};

// Draws the game into an SDL renderer: the world's sprites, texts, lines and particles through the main
// camera (sorted by sorting layer, then order, then distance from the camera, farthest first), then the user
// interface's draw list on top. Everything is laid out on the 1080x1920 portrait canvas and scaled to the
// output, centred with bars on the long sides when the output's shape differs.
class Renderer {
public:
    static constexpr int kCanvasWidth = 1080;
    static constexpr int kCanvasHeight = 1920;

    // Draws into target, which the caller keeps and presents.
    explicit Renderer(SDL_Renderer* target);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // One whole frame of the world.
    void DrawFrame(engine::World& world);
    // Makes every listed picture now instead of on first use.
    void PreloadArt();

    // Where the canvas lands in the output: its scale and the offset of its top-left corner.
    struct Viewport {
        float scale = 1;
        float offsetX = 0;
        float offsetY = 0;
        int outputWidth = 0;
        int outputHeight = 0;
    };
    Viewport viewport() const;
    // An output pixel (top-left origin) as a canvas point (bottom-left origin, y up), as the game's input
    // expects; points in the bars map outside 0..1080 x 0..1920.
    engine::Vector2 OutputToCanvas(float x, float y) const;

    // The lines a label of the user interface shows in its box, as they are drawn: wrapped, and cut short
    // with an ellipsis when the label truncates and its box is too low.
    std::vector<std::string> LabelLines(const engine::UiDrawItem& item);

    const RenderStats& stats() const;
    // Ids drawn with the missing-art glyph so far (each was logged once).
    const std::set<std::string>& missingIds() const;

    // Size of a picture in canvas units with its nine-slice borders, for the user interface; the missing
    // glyph's size for an unknown id.
    static SpriteSpec SpriteSize(const std::string& id);
    // Points the user interface's sprite sizes and text measuring at this front end's art and fonts.
    // The fonts must stay loaded while measuring is in use (Renderer keeps them).
    void InstallUiServices();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// A window-less software drawing surface (screenshots, tests, benchmarks).
class OffscreenCanvas {
public:
    // Throws std::runtime_error with SDL's reason when the surface cannot be made.
    OffscreenCanvas(int width, int height);
    ~OffscreenCanvas();
    OffscreenCanvas(const OffscreenCanvas&) = delete;
    OffscreenCanvas& operator=(const OffscreenCanvas&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }
    int width() const;
    int height() const;
    // 0xAARRGGBB of a pixel, top-left origin.
    uint32_t PixelAt(int x, int y) const;
    // Writes the surface as a PNG; false with the reason in error.
    bool SavePng(const std::string& path, std::string& error) const;

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

} // namespace desktop
