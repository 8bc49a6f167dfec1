#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class World;

// Lets pointers hit the graphics of its canvas (and of canvases nested in it). A canvas without one, or
// under one, is drawn but never takes pointer events.
class GraphicRaycaster : public Behaviour {
public:
    // Every graphic under the screen point, topmost first: it is a raycast target, its canvas has a
    // raycaster, its canvas groups block raycasts, the point is inside every mask above it and inside its
    // own rectangle. Brings the canvases up to date first.
    static std::vector<RaycastResult> RaycastAll(World& world, Vector2 screenPoint);
};

} // namespace engine
