#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"

namespace engine {
template <typename C> class TypeBuilder;
}

// The cancel area of the point chooser: a pointer entering it arms the cancel (true), leaving disarms it
// (false).
class MoveSkillCancel : public engine::Behaviour,
                        public engine::IPointerEnterHandler,
                        public engine::IPointerExitHandler {
public:
    std::function<void(bool)> cancelAction;

    void OnPointerEnter(engine::PointerEventData& eventData) override;
    void OnPointerExit(engine::PointerEventData& eventData) override;

    static void Reflect(engine::TypeBuilder<MoveSkillCancel>& t);
};
