/*
 * Finds the graphics under a screen point by walking the collected UI records backwards, so that
 * the topmost comes first. A record must pass the flag tests, the clip test and the test of its
 * own rectangle, in that order.
 */
#include "engine/ui/GraphicRaycaster.h"

#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTraversal.h"

namespace engine {

std::vector<RaycastResult> GraphicRaycaster::RaycastAll(World& world, Vector2 screenPoint) {
    Canvas::ForceUpdateCanvases(world);
    std::vector<UiGraphicRecord> records = UiTraversal::Collect(world);
    std::vector<RaycastResult> hits;
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        const UiGraphicRecord& r = *it;
        if (!r.graphic->raycastTarget() || !r.hasRaycaster || !r.blocksRaycasts)
            continue;
        float scale = r.rootCanvas->scaleFactor();
        // Clips and rectangles are in canvas units: at a scale factor of 2, screen point (200,
        // 100) is tested as (100, 50).
        Vector2 p = screenPoint / scale;
        if (r.clipped && !r.clip.Contains(p))
            continue;
        RectTransform* rt = r.graphic->rectTransform();
        Vector2 local;
        if (!rt || !rt->CanvasToLocal(p, local) || !rt->rect().Contains(local))
            continue;
        RaycastResult hit;
        hit.gameObject = r.graphic->gameObject();
        hit.graphic = r.graphic;
        // Equals the position in the result, so 0 is the topmost hit.
        hit.index = static_cast<int>(hits.size());
        hit.screenPosition = screenPoint;
        hits.push_back(hit);
    }
    return hits;
}

} // namespace engine
