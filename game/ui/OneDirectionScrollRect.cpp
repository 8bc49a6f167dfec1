/*
 * Decides at the start of each drag whether it moves this view or its ancestors, then sends the
 * rest of the drag the same way. OnBeginDrag makes the choice and keeps it in routeToParent,
 * OnDrag follows it, and OnEndDrag follows it once more before clearing it.
 */
#include "game/ui/OneDirectionScrollRect.h"

#include <cmath>
#include <vector>

#include "engine/template/TypeRegistry.h"
#include "engine/ui/ExecuteEvents.h"

namespace {

const bool kRegistered = (engine::RegisterComponent<OneDirectionScrollRect>("OneDirectionScrollRect"), true);

} // namespace

void OneDirectionScrollRect::Reflect(engine::TypeBuilder<OneDirectionScrollRect>& t) {
    (void)kRegistered;
    t.Base<engine::ScrollRect>();
}

template <typename H, typename Fn> void OneDirectionScrollRect::DoForParents(Fn&& fn) {
    // Collected first: a handler may re-parent or destroy objects while the event is passed on.
    std::vector<engine::Ref<engine::GameObject>> ancestors;
    for (engine::GameObject* o = engine::ExecuteEvents::Parent(gameObject()); o;
         o = engine::ExecuteEvents::Parent(o))
        ancestors.emplace_back(o);
    // Runs from the nearest ancestor outwards; one destroyed by an earlier handler reads as null
    // and is skipped.
    for (auto& a : ancestors)
        if (engine::GameObject* o = a.get())
            engine::ExecuteEvents::Execute<H>(o, fn);
}

void OneDirectionScrollRect::OnInitializePotentialDrag(engine::PointerEventData& eventData) {
    // The direction is not known yet at the press, so both the ancestors and this view prepare for
    // a drag.
    DoForParents<engine::IInitializePotentialDragHandler>(
        [&](engine::IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(eventData); });
    ScrollRect::OnInitializePotentialDrag(eventData);
}

void OneDirectionScrollRect::OnBeginDrag(engine::PointerEventData& eventData) {
    // The whole movement since the press: that is what crossed the drag threshold.
    engine::Vector2 moved = eventData.position - eventData.pressPosition;
    const float dx = std::fabs(moved.x), dy = std::fabs(moved.y);
    // In a vertical-only view a move of 30 across and 10 up goes to the ancestors, while 10 across
    // and 30 up stays here. Equal distances stay here too.
    routeToParent = (!horizontal() && dx > dy) || (!vertical() && dy > dx);
    if (routeToParent)
        DoForParents<engine::IBeginDragHandler>(
            [&](engine::IBeginDragHandler& h) { h.OnBeginDrag(eventData); });
    else
        ScrollRect::OnBeginDrag(eventData);
}

void OneDirectionScrollRect::OnDrag(engine::PointerEventData& eventData) {
    if (routeToParent)
        DoForParents<engine::IDragHandler>([&](engine::IDragHandler& h) { h.OnDrag(eventData); });
    else
        ScrollRect::OnDrag(eventData);
}

void OneDirectionScrollRect::OnEndDrag(engine::PointerEventData& eventData) {
    if (routeToParent)
        DoForParents<engine::IEndDragHandler>([&](engine::IEndDragHandler& h) { h.OnEndDrag(eventData); });
    else
        ScrollRect::OnEndDrag(eventData);
    routeToParent = false;
}
