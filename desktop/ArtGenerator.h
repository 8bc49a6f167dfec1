#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace desktop {

// Straight-alpha pixels, 0xAARRGGBB, rows from the top.
struct Pixmap {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    Pixmap() = default;
    Pixmap(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * static_cast<size_t>(h), 0) {}
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    uint8_t AlphaAt(int x, int y) const { return static_cast<uint8_t>(At(x, y) >> 24); }
};

// Which colours a unit (or its portrait) wears: the player's side in blue and gold, the enemy's in red and
// dark iron. Neutral art (towers, icons, bars) ignores it.
enum class ArtSide { Default, Hero, Enemy };

// What the renderer and the user interface need to know about a picture without drawing it.
struct SpriteSpec {
    int width = 0; // native size in pixels (one pixel = one unit of the 1080x1920 canvas)
    int height = 0;
    float pivotX = 0.5f; // the point at the object's position, 0..1 from the lower left
    float pivotY = 0.5f;
    // Nine-slice borders in pixels (left, bottom, right, top), for panels and buttons.
    float borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;
    // Drawn in the colours of the side its material names.
    bool sided = false;
};

// The game's art, drawn in code so every build has it: units by kind and side, walls by level, towers,
// projectiles, effects, bars, portraits, icons and interface skins, each under the sprite id that the
// templates and the sprite catalogue name. The same id always gives the same pixels.
class ArtGenerator {
public:
    // Size and placement of the picture behind an id; nothing for an id the game has no art for.
    static std::optional<SpriteSpec> Describe(const std::string& id);
    // Draws it at its native size; nothing for an unknown id.
    static std::optional<Pixmap> Generate(const std::string& id, ArtSide side = ArtSide::Default);
    // The clearly marked picture drawn in place of an unknown id.
    static Pixmap Missing(int size = 64);
    static SpriteSpec MissingSpec();
    // The side a unit id is drawn for when its material names none: heroes, the wall archers and the storm
    // guards stand with the player, every other unit is an enemy.
    static ArtSide DefaultSide(const std::string& id);
    // Every id this game lists art for (units, walls, towers, projectiles, effects, bars, icons, skins), for
    // preloading and checks; ids made of a family and a number (walls above level 100, coin packs of any
    // size) resolve too without being listed.
    static std::vector<std::string> KnownIds();
};

} // namespace desktop
