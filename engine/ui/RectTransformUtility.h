#pragma once
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class RectTransform;

// Conversions between screen pixels and user-interface rectangles (screen origin bottom-left, y up).
class RectTransformUtility {
public:
    // The screen point in the rectangle's local units (relative to its pivot); false when the rectangle is
    // not under a canvas or is scaled flat.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                   Vector2& localPoint);
    static bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint);
    // A canvas-space point of the rectangle's canvas in screen pixels.
    static Vector2 CanvasToScreenPoint(const RectTransform* rect, Vector3 canvasPoint);
    // The centre of the rectangle on screen: where a scripted tap on it goes.
    static Vector2 ScreenCenter(const RectTransform* rect);
    // Canvas units to pixels for the canvas the rectangle is in (1 when it is in none).
    static float ScaleFactorOf(const RectTransform* rect);
};

} // namespace engine
