#pragma once
#include <any>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
template <typename C> class TypeBuilder;
} // namespace engine

// The base of a list row: the row's button reports a click with the row's index and data.
class ClickableListItem : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<ClickableListItem>& t);

    // The button on the row's object; found on first use when not authored.
    engine::Ref<engine::Button> uiButton;
    int Index = 0;
    std::any Data;
    std::function<void(int, const std::any&)> OnListItemClicked;

    void Start() override;
    void OnDestroy() override;
    // What a click on the row's button does.
    void OnClick();

private:
    engine::EventToken clickToken_;
    engine::Ref<engine::Button> subscribed_;
};
