#pragma once
#include "engine/ui/LayoutGroup.h"

namespace engine {

template <typename C> class TypeBuilder;

// Children side by side, left to right.
class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    static void Reflect(TypeBuilder<HorizontalLayoutGroup>& t);

    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

} // namespace engine
