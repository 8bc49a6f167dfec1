/*
 * Converts points between screen pixels and canvas units, dividing by the canvas scale factor on
 * the way in and multiplying by it on the way out. At a factor of 2, pixel 300 is canvas unit 150.
 * The containment test rests on the first conversion and the centre on the second.
 */
#include "engine/ui/RectTransformUtility.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

float RectTransformUtility::ScaleFactorOf(const RectTransform* rect) {
    if (!rect)
        return 1;
    Canvas* c = rect->GetComponentInParent<Canvas>();
    return c ? c->scaleFactor() : 1.0f;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                              Vector2& localPoint) {
    if (!rect)
        return false;
    return rect->CanvasToLocal(screenPoint / ScaleFactorOf(rect), localPoint);
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint) {
    Vector2 local;
    return ScreenPointToLocalPointInRectangle(rect, screenPoint, local) && rect->rect().Contains(local);
}

Vector2 RectTransformUtility::CanvasToScreenPoint(const RectTransform* rect, Vector3 canvasPoint) {
    float f = ScaleFactorOf(rect);
    return {canvasPoint.x * f, canvasPoint.y * f};
}

Vector2 RectTransformUtility::ScreenCenter(const RectTransform* rect) {
    if (!rect)
        return {};
    // Corners 0 and 2 are taken as a diagonal, whose midpoint is the centre even for a rotated
    // rectangle.
    auto c = rect->GetWorldCorners();
    Vector3 mid = (c[0] + c[2]) * 0.5f;
    return CanvasToScreenPoint(rect, mid);
}

} // namespace engine
