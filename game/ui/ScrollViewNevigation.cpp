#include "game/ui/ScrollViewNevigation.h"

#include <algorithm>

#include "engine/template/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace {

const bool kRegistered = (engine::RegisterComponent<ScrollViewNevigation>("ScrollViewNevigation"), true);

// The middle of a rectangle's top edge, in world space.
engine::Vector3 TopCentre(engine::RectTransform* r) {
    engine::Rect rect = r->rect();
    engine::Vector2 pivot = r->pivot();
    engine::Vector3 local = r->transform()->localPosition();
    local.x += (0.5f - pivot.x) * rect.width;
    local.y += (1 - pivot.y) * rect.height;
    engine::Transform* parent = r->transform()->parent();
    return parent ? parent->TransformPoint(local) : local;
}

} // namespace

void ScrollViewNevigation::Awake() {
    (void)kRegistered;
    TakeFromScrollView();
}

void ScrollViewNevigation::TakeFromScrollView() {
    scrollRect = gameObject()->GetComponent<engine::ScrollRect>();
    if (engine::ScrollRect* s = scrollRect.get()) {
        viewport = s->viewport();
        content = s->content();
    }
}

void ScrollViewNevigation::Nevigate(engine::RectTransform* item) {
    if (!scrollRect || !content || !viewport)
        TakeFromScrollView();
    engine::ScrollRect* scroll = scrollRect.get();
    engine::RectTransform* view = viewport.get();
    engine::RectTransform* body = content.get();
    if (!item || !scroll || !view || !body)
        return;
    // Placements must be current: the item may have just been laid out.
    engine::Canvas::ForceUpdateCanvases();
    engine::Transform* space = scroll->transform();
    engine::Vector3 itemPoint = space->InverseTransformPoint(TopCentre(item));
    engine::Vector3 viewPoint = space->InverseTransformPoint(TopCentre(view));
    engine::Vector3 d = viewPoint - itemPoint;
    engine::Vector2 n = scroll->normalizedPosition();
    // Content no larger than the view cannot scroll on that axis; leave it rather than divide by zero.
    float spanX = body->rect().width - view->rect().width;
    float spanY = body->rect().height - view->rect().height;
    if (spanX > 0)
        n.x = std::clamp(n.x - d.x / spanX, 0.0f, 1.0f);
    if (spanY > 0)
        n.y = std::clamp(n.y - d.y / spanY, 0.0f, 1.0f);
    scroll->SetNormalizedPosition(n);
}
