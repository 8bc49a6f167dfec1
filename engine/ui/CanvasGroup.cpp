#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"

namespace engine {

void CanvasGroup::SetAlpha(float a) {
    alpha_ = Mathf::Clamp01(a);
}

CanvasGroup::Effect CanvasGroup::EffectOn(const GameObject* go) {
    Effect e;
    bool stop = false;
    for (const GameObject* o = go; o && !stop;
         o = o->transform()->parent() ? o->transform()->parent()->gameObject() : nullptr) {
        // Through the components in place: every button asks this every frame, up its whole parent chain.
        for (const auto& c : o->components()) {
            auto* g = ComponentCast<CanvasGroup>(c.get());
            if (!g || !g->enabled())
                continue;
            e.alpha *= g->alpha_;
            e.interactable = e.interactable && g->interactable_;
            e.blocksRaycasts = e.blocksRaycasts && g->blocksRaycasts_;
            if (g->ignoreParentGroups_)
                stop = true;
        }
    }
    return e;
}

} // namespace engine
