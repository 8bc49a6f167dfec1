#pragma once
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

namespace engine {

class World;

// One thing to draw. Rectangles are in screen pixels, origin bottom-left, y up (flip y for a top-left
// surface). Colours already include canvas-group alpha and state tints.
struct UiDrawItem {
    enum class Kind { Image, RawImage, Text };

    Kind kind = Kind::Image;
    // The graphic it came from (for debugging and screenshot checks).
    ObjectId source;
    Rect screenRect;
    bool clipped = false;
    Rect clipRect;
    Color color = Color::white();
    Canvas::RenderMode renderMode = Canvas::RenderMode::ScreenSpaceOverlay;
    int sortingLayer = 0;
    int sortingOrder = 0;

    // Images: the sprite (empty: a plain rectangle of the colour), how it is drawn, and the part of the
    // sprite the rectangle shows (horizontal and vertical fills and preserved aspect are already applied to
    // the rectangle and this part). Radial fills are left to the renderer with fillAmount, fillOrigin and
    // fillClockwise over the whole rectangle. Raw images: the texture id in sprite and their uvRect.
    std::string sprite;
    Image::Type imageType = Image::Type::Simple;
    Image::FillMethod fillMethod = Image::FillMethod::Radial360;
    float fillAmount = 1;
    int fillOrigin = 0;
    bool fillClockwise = true;
    Rect uvRect{0, 0, 1, 1};
    // Nine-slice borders in screen pixels (sliced images).
    float borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;

    // Texts: coloured runs (run sizes in pixels, 0 meaning fontSize), the font size in pixels, placement and
    // wrapping inside screenRect, and an outline when the label has one.
    std::vector<TextRun> runs;
    std::string font;
    float fontSize = 0;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1;
    bool wrap = true;
    // Lines below the rectangle are left out (the label's vertical overflow is Truncate).
    bool truncate = true;
    bool bold = false;
    bool italic = false;
    bool outline = false;
    Color outlineColor;
    Vector2 outlineDistance;
};

// Everything the user interface draws this frame, first drawn first.
struct UiDrawList {
    int screenWidth = 0;
    int screenHeight = 0;
    std::vector<UiDrawItem> items;

    // Brings the world's canvases up to date and lists their graphics in draw order: canvases by render mode
    // (camera under overlay), sorting layer and order, then hierarchy order inside each. Fully transparent
    // and empty things are left out.
    static UiDrawList Collect(World& world);
};

} // namespace engine
