/*
 * Keeps an on/off state in step with its check graphic, its group and its listeners. Clicks and
 * both public setters end in Set, which may refuse the change; otherwise it stores the state,
 * tells the group, updates the graphic and then invokes the listeners. Group membership follows
 * enabling, and SetGroup moves a live toggle from one group to another.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group_.get())
        g->RegisterToggle(this);
    ShowGraphic();
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (ToggleGroup* g = group_.get())
        g->UnregisterToggle(this);
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = group_.get())
        g->UnregisterToggle(this);
}

void Toggle::SetGraphic(Graphic* g) {
    graphic_ = g;
    ShowGraphic();
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.get())
        old->UnregisterToggle(this);
    group_ = group;
    if (group && isActiveAndEnabled()) {
        group->RegisterToggle(this);
        if (isOn_)
            group->NotifyToggleOn(this);
    }
}

void Toggle::Set(bool on, bool notify) {
    // Setting the current state again stops here, so listeners hear only real changes.
    if (isOn_ == on)
        return;
    ToggleGroup* g = group_.get();
    // The last one on in a group that may not be empty stays on.
    if (!on && g && isActiveAndEnabled() && !g->allowSwitchOff()) {
        bool othersOn = false;
        for (Toggle* t : g->ActiveToggles())
            if (t != this)
                othersOn = true;
        if (!othersOn)
            return;
    }
    // Stored before the group is told, so listeners of the toggles it switches off already see
    // this one as on.
    isOn_ = on;
    if (on && g && isActiveAndEnabled())
        g->NotifyToggleOn(this, notify);
    ShowGraphic();
    if (notify)
        onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic_.get())
        g->SetRendererAlpha(isOn_ ? 1.0f : 0.0f);
}

void Toggle::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !IsInteractable())
        return;
    SetIsOn(!isOn_);
}

} // namespace engine
