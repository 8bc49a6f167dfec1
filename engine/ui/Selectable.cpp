/*
 * Works out a control's state from the pointer flags, its own switch and the canvas groups, and
 * tints the target graphic to match. The state is not stored: events and setters change a field
 * and call UpdateTransition, which derives it anew. New colours or another transition type only
 * show at the next such call, at the latest in Update.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Selectable::Awake() {
    RectTransform::Of(gameObject());
    if (!targetGraphic_)
        targetGraphic_ = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    UpdateTransition();
}

// The flags are cleared so that the control does not come back looking pressed or highlighted.
void Selectable::OnDisable() {
    pointerInside_ = false;
    pointerDown_ = false;
    UpdateTransition();
}

void Selectable::Update() {
    // Canvas groups can switch interaction off without telling anyone.
    UpdateTransition();
}

void Selectable::SetInteractable(bool v) {
    interactable_ = v;
    UpdateTransition();
}

bool Selectable::IsInteractable() const {
    return interactable_ && CanvasGroup::EffectOn(gameObject()).interactable;
}

void Selectable::SetTargetGraphic(Graphic* g) {
    targetGraphic_ = g;
    UpdateTransition();
}

// The order of the tests is the priority: a control held down while the pointer slides off it
// stays Pressed.
Selectable::SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable())
        return SelectionState::Disabled;
    if (pointerDown_)
        return SelectionState::Pressed;
    if (pointerInside_)
        return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::UpdateTransition() {
    Graphic* g = targetGraphic_.get();
    if (!g || transition_ != Transition::ColorTint)
        return;
    Color c = colors_.normalColor;
    // A component that is switched off shows the normal colour; the disabled one is for an active
    // control that cannot be used.
    switch (isActiveAndEnabled() ? currentSelectionState() : SelectionState::Normal) {
    case SelectionState::Normal:
        c = colors_.normalColor;
        break;
    case SelectionState::Highlighted:
        c = colors_.highlightedColor;
        break;
    case SelectionState::Pressed:
        c = colors_.pressedColor;
        break;
    case SelectionState::Disabled:
        c = colors_.disabledColor;
        break;
    }
    g->SetTransitionTint(c * colors_.colorMultiplier);
}

void Selectable::OnPointerDown(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left)
        return;
    pointerDown_ = true;
    UpdateTransition();
}

void Selectable::OnPointerUp(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left)
        return;
    pointerDown_ = false;
    UpdateTransition();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    UpdateTransition();
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    UpdateTransition();
}

} // namespace engine
