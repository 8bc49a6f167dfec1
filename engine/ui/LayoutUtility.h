#pragma once
#include <vector>

namespace engine {

class RectTransform;

// The sizes layouts read from an object: its layout group's computed sizes, else its graphic's natural size,
// overridden by a LayoutElement's values that are set. Axis 0 is width, 1 height. Preferred is never below
// min.
class LayoutUtility {
public:
    static float GetMinSize(const RectTransform* rect, int axis);
    static float GetPreferredSize(const RectTransform* rect, int axis);
    static float GetFlexibleSize(const RectTransform* rect, int axis);
    static float GetMinWidth(const RectTransform* r) { return GetMinSize(r, 0); }
    static float GetMinHeight(const RectTransform* r) { return GetMinSize(r, 1); }
    static float GetPreferredWidth(const RectTransform* r) { return GetPreferredSize(r, 0); }
    static float GetPreferredHeight(const RectTransform* r) { return GetPreferredSize(r, 1); }
    static float GetFlexibleWidth(const RectTransform* r) { return GetFlexibleSize(r, 0); }
    static float GetFlexibleHeight(const RectTransform* r) { return GetFlexibleSize(r, 1); }

    // Active children with a rectangle that take part in layout, in sibling order.
    static std::vector<RectTransform*> LayoutChildren(const RectTransform* rect);
};

} // namespace engine
