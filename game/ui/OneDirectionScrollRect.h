#pragma once
#include "engine/ui/ScrollRect.h"

namespace engine {
template <typename C> class TypeBuilder;
}

// A scroll view that moves along its own axis only and hands drags across it to the scroll views around it,
// so a vertical list inside a horizontal pager lets a sideways swipe turn the page.
class OneDirectionScrollRect : public engine::ScrollRect {
public:
    static void Reflect(engine::TypeBuilder<OneDirectionScrollRect>& t);

    // True while the current drag goes to the ancestors instead of this view.
    bool routeToParent = false;

    void OnInitializePotentialDrag(engine::PointerEventData& eventData) override;
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;

private:
    // Calls fn on every handler of H on every ancestor of this object.
    template <typename H, typename Fn> void DoForParents(Fn&& fn);
};
