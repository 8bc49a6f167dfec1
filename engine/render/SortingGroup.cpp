/*
 * Finds the sorting group that governs a component by walking up the transform chain, and
 * registers the group's settings.
 */
#include "engine/render/SortingGroup.h"

#include "engine/core/GameObject.h"
#include "engine/template/TypeRegistry.h"

namespace engine {

// Starts at the component's own object. A disabled group is passed over and the search continues
// upward, so with nested groups the innermost enabled one wins.
SortingGroup* SortingGroup::Enclosing(const Component& c) {
    for (Transform* t = c.transform(); t; t = t->parent())
        if (auto* g = t->gameObject()->GetComponent<SortingGroup>(); g && g->enabled())
            return g;
    return nullptr;
}

void SortingGroup::Reflect(TypeBuilder<SortingGroup>& t) {
    t.Field("enabled", &SortingGroup::enabled_)
        .Field("sortingLayerName", &SortingGroup::sortingLayerName_)
        .Field("sortingOrder", &SortingGroup::sortingOrder_);
}

} // namespace engine
