/*
 * Walks the hierarchy under each root canvas and returns a record for each enabled graphic it
 * reaches, in draw order, with the alpha, input and clip state inherited on the way down. Walker
 * collects records into batches, one per root canvas and one per nested canvas that overrides
 * sorting. UiTraversal::Collect then sorts whole batches and joins them, so the order inside a
 * batch stays that of the walk: parents before children, siblings in sequence.
 */
#include "engine/ui/UiTraversal.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

struct Batch {
    Canvas* canvas;
    Canvas::RenderMode mode;
    int layer;
    int order;
    std::vector<UiGraphicRecord> records;
};

// What an object inherits from its ancestors. Visit takes it by value, so a change made at one
// object reaches its children but never its siblings.
struct State {
    Canvas* root = nullptr;
    // An index, not a pointer, because batches can reallocate as nested canvases add to it.
    size_t batch = 0;
    float alpha = 1;
    bool blocks = true;
    bool interactable = true;
    bool raycaster = false;
    bool clipped = false;
    Rect clip;
};

template <typename T> bool HasEnabled(const GameObject* go) {
    for (T* c : go->GetComponents<T>())
        if (c->enabled())
            return true;
    return false;
}

Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    // Rectangles that do not meet give an empty result, not a negative size: x ranges 0..10 and
    // 20..30 become 20..20.
    return Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

class Walker {
public:
    std::vector<Batch> batches;

    void Root(Canvas* canvas) {
        batches.push_back(
            Batch{canvas, canvas->renderMode(), canvas->sortingLayerID(), canvas->sortingOrder(), {}});
        State s;
        s.root = canvas;
        s.batch = batches.size() - 1;
        Visit(canvas->transform(), s, true);
    }

private:
    void Visit(Transform* t, State s, bool isRoot) {
        GameObject* go = t->gameObject();
        // Returning here skips the whole branch, children included.
        if (!go->activeSelf() || go->IsDestroying())
            return;
        if (!isRoot) {
            if (!go->GetComponents<Canvas>().empty()) {
                Canvas* nested = nullptr;
                for (Canvas* c : go->GetComponents<Canvas>())
                    if (c->enabled())
                        nested = c;
                if (!nested)
                    return; // a switched-off canvas hides its content
                // A nested canvas that does not override sorting adds nothing here, and its
                // graphics go on into the enclosing batch.
                if (nested->overrideSorting()) {
                    // The layer and order are the nested canvas's own, but the render mode comes
                    // from the enclosing batch.
                    batches.push_back(Batch{
                        nested, batches[s.batch].mode, nested->sortingLayerID(), nested->sortingOrder(), {}});
                    s.batch = batches.size() - 1;
                }
            }
        }
        if (HasEnabled<GraphicRaycaster>(go))
            s.raycaster = true;
        // Groups are applied before the graphics are recorded, so they also affect graphics on the
        // same object. A group of alpha 0.5 under another of 0.5 gives 0.25, or 0.5 if it ignores
        // its parents.
        for (CanvasGroup* g : go->GetComponents<CanvasGroup>()) {
            if (!g->enabled())
                continue;
            if (g->ignoreParentGroups()) {
                s.alpha = g->alpha();
                s.blocks = g->blocksRaycasts();
                s.interactable = g->interactable();
            } else {
                s.alpha *= g->alpha();
                s.blocks = s.blocks && g->blocksRaycasts();
                s.interactable = s.interactable && g->interactable();
            }
        }
        // Hiding the mask's graphic only clears drawn; the record is still returned with its
        // raycast state, and children are not affected.
        bool hidesOwnGraphic = false;
        for (Mask* m : go->GetComponents<Mask>())
            if (m->enabled() && !m->showMaskGraphic())
                hidesOwnGraphic = true;
        for (Graphic* g : go->GetComponents<Graphic>()) {
            if (!g->enabled())
                continue;
            Batch& b = batches[s.batch];
            UiGraphicRecord r;
            r.graphic = g;
            r.sortingCanvas = b.canvas;
            r.rootCanvas = s.root;
            r.renderMode = b.mode;
            r.sortingLayer = b.layer;
            r.sortingOrder = b.order;
            r.groupAlpha = s.alpha;
            r.blocksRaycasts = s.blocks;
            r.interactable = s.interactable;
            r.hasRaycaster = s.raycaster;
            r.drawn = !hidesOwnGraphic;
            r.clipped = s.clipped;
            r.clip = s.clip;
            b.records.push_back(r);
        }
        // This comes after the object's own graphics are recorded, so a mask clips its descendants
        // but not itself. Nested masks narrow the clip to their common area.
        if (HasEnabled<Mask>(go) || HasEnabled<RectMask2D>(go)) {
            if (auto* rt = go->GetComponent<RectTransform>()) {
                Rect own = rt->canvasRect();
                s.clip = s.clipped ? Intersect(s.clip, own) : own;
                s.clipped = true;
            }
        }
        std::vector<Transform*> children = t->children();
        for (Transform* c : children)
            Visit(c, s, false);
    }
};

} // namespace

std::vector<UiGraphicRecord> UiTraversal::Collect(World& world) {
    Walker w;
    for (Canvas* c : Canvas::RootCanvases(world))
        w.Root(c);
    // The sort must be stable: batches with equal keys keep the order in which they were opened,
    // so a nested canvas with its parent's layer and order still draws after the parent's batch.
    std::stable_sort(w.batches.begin(), w.batches.end(), [](const Batch& a, const Batch& b) {
        // Camera canvases draw with the world, under overlay canvases.
        int ma = a.mode == Canvas::RenderMode::ScreenSpaceOverlay ? 1 : 0;
        int mb = b.mode == Canvas::RenderMode::ScreenSpaceOverlay ? 1 : 0;
        if (ma != mb)
            return ma < mb;
        if (a.layer != b.layer)
            return a.layer < b.layer;
        return a.order < b.order;
    });
    std::vector<UiGraphicRecord> out;
    for (auto& b : w.batches)
        out.insert(out.end(), b.records.begin(), b.records.end());
    return out;
}

} // namespace engine
