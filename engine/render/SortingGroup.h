#pragma once
#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/render/SortingLayer.h"

namespace engine {

template <typename C> class TypeBuilder;

// Sorts the renderers below its object as one unit (a unit's body, weapon and bar stay together), by the
// group's layer and order; inside the group they sort by their own orders.
class SortingGroup : public Component {
public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    const std::string& sortingLayerName() const { return sortingLayerName_; }
    void SetSortingLayerName(std::string name) { sortingLayerName_ = std::move(name); }
    int sortingLayerValue() const { return SortingLayer::GetLayerValueFromName(sortingLayerName_); }
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    // The enabled group nearest above (or on) an object's transform, or null.
    static SortingGroup* Enclosing(const Component& c);

    static void Reflect(TypeBuilder<SortingGroup>& t);

private:
    bool enabled_ = true;
    std::string sortingLayerName_ = SortingLayer::kDefault;
    int sortingOrder_ = 0;
};

} // namespace engine
