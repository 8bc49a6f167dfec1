#pragma once
#include <vector>

#include "engine/math/Rect.h"
#include "engine/ui/Canvas.h"

namespace engine {

class Graphic;
class World;

// One graphic of a canvas tree with everything above it folded in, as drawing and hit testing need it.
struct UiGraphicRecord {
    Graphic* graphic = nullptr;
    // The canvas whose sorting it takes, and the root canvas whose units its rectangles are in.
    Canvas* sortingCanvas = nullptr;
    Canvas* rootCanvas = nullptr;
    Canvas::RenderMode renderMode = Canvas::RenderMode::ScreenSpaceOverlay;
    int sortingLayer = 0;
    int sortingOrder = 0;
    // Canvas-group alpha; whether groups let it block pointers and be interacted with.
    float groupAlpha = 1;
    bool blocksRaycasts = true;
    bool interactable = true;
    // A graphic raycaster on its canvas or one above.
    bool hasRaycaster = false;
    // False for a mask's own graphic when the mask hides it.
    bool drawn = true;
    bool clipped = false;
    Rect clip; // canvas units of the root canvas
};

// Every enabled graphic under the world's root canvases, in draw order (first drawn first): canvases by
// render mode, sorting layer and order, ties and the rest in hierarchy order. Inactive objects, disabled
// canvases and their contents are left out.
class UiTraversal {
public:
    static std::vector<UiGraphicRecord> Collect(World& world);
};

} // namespace engine
