/*
 * Answers what size an object asks for on one axis and which children a layout arranges. The size
 * getters go through Value, which prefers a number set on a LayoutElement and otherwise takes the
 * largest one reported by the enabled groups and, for preferred sizes, graphics. A row or column
 * group answers by calling LayoutChildren and these getters for its own children, so one query can
 * descend through nested groups.
 */
#include "engine/ui/LayoutUtility.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

enum class Kind { Min, Preferred, Flexible };

LayoutElement* ElementOf(const GameObject* go) {
    // The first enabled element decides alone; values on later ones are not merged in.
    for (LayoutElement* e : go->GetComponents<LayoutElement>())
        if (e->enabled())
            return e;
    return nullptr;
}

float Override(const LayoutElement* e, Kind kind, int axis) {
    if (!e)
        return -1;
    switch (kind) {
    case Kind::Min:
        return axis == 0 ? e->minWidth() : e->minHeight();
    case Kind::Preferred:
        return axis == 0 ? e->preferredWidth() : e->preferredHeight();
    case Kind::Flexible:
        return axis == 0 ? e->flexibleWidth() : e->flexibleHeight();
    }
    return -1;
}

float Value(const RectTransform* rect, Kind kind, int axis) {
    if (!rect)
        return 0;
    const GameObject* go = rect->gameObject();
    float v = Override(ElementOf(go), kind, axis);
    if (v >= 0)
        return v;
    // The largest value any sizing component of the object gives.
    float best = 0;
    for (LayoutGroup* g : go->GetComponents<LayoutGroup>()) {
        if (!g->enabled())
            continue;
        float s = kind == Kind::Min         ? g->MinSize(axis)
                  : kind == Kind::Preferred ? g->PreferredSize(axis)
                                            : g->FlexibleSize(axis);
        best = std::max(best, s);
    }
    // Graphics count only towards the preferred size, so a label without a LayoutElement or group
    // has a min of 0 and can be squeezed to nothing.
    if (kind == Kind::Preferred)
        for (Graphic* gr : go->GetComponents<Graphic>())
            if (gr->enabled())
                best = std::max(best, axis == 0 ? gr->PreferredWidth() : gr->PreferredHeight());
    return best;
}

} // namespace

float LayoutUtility::GetMinSize(const RectTransform* rect, int axis) {
    return Value(rect, Kind::Min, axis);
}

float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
    // A min above the preferred size lifts it: min 120 and preferred 80 give 120.
    return std::max(Value(rect, Kind::Min, axis), Value(rect, Kind::Preferred, axis));
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rect, int axis) {
    return Value(rect, Kind::Flexible, axis);
}

std::vector<RectTransform*> LayoutUtility::LayoutChildren(const RectTransform* rect) {
    std::vector<RectTransform*> out;
    if (!rect)
        return out;
    for (Transform* t : rect->transform()->children()) {
        GameObject* go = t->gameObject();
        // An object being destroyed may still be among the children, and would otherwise keep its
        // slot and spacing.
        if (!go->activeInHierarchy() || go->IsDestroying())
            continue;
        auto* rt = go->GetComponent<RectTransform>();
        if (!rt)
            continue;
        if (LayoutElement* e = ElementOf(go); e && e->ignoreLayout())
            continue;
        out.push_back(rt);
    }
    return out;
}

} // namespace engine
