#pragma once
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

template <typename C> class TypeBuilder;

// A selectable that raises onClick on a left click while interactable.
class Button : public Selectable, public IPointerClickHandler {
public:
    static void Reflect(TypeBuilder<Button>& t);

    // Raised by a click (and by Press) while the button is active and interactable.
    Event<> onClick;

    void OnPointerClick(PointerEventData& eventData) override;
    // What a click does, for code that presses the button itself.
    void Press();
};

} // namespace engine
