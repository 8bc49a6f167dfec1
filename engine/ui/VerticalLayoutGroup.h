#pragma once
#include "engine/ui/LayoutGroup.h"

namespace engine {

template <typename C> class TypeBuilder;

// Children one under another, top to bottom.
class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    static void Reflect(TypeBuilder<VerticalLayoutGroup>& t);

    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

} // namespace engine
