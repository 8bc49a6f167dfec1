#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class RectTransform;
class ScrollRect;
} // namespace engine

// Scrolls the scroll view on its object so that an item inside the content comes to the top of the view.
class ScrollViewNevigation : public engine::Behaviour {
public:
    void Awake() override;
    // Brings item's top edge to the viewport's top edge, as far as the content allows.
    void Nevigate(engine::RectTransform* item);

    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<engine::RectTransform> viewport;
    engine::Ref<engine::RectTransform> content;

private:
    void TakeFromScrollView();
};
