/*
 * Holds the registered toggles and switches the others off when one comes on. It writes isOn_
 * directly instead of calling Toggle::Set, so SetAllTogglesOff can clear even the last toggle that
 * Set would keep on. Queries and loops work on vectors built by toggles(), which leaves out empty
 * references.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace engine {

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    if (!toggle)
        return;
    for (auto& r : toggles_)
        if (r.get() == toggle)
            return;
    toggles_.emplace_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    // Empty references are swept out in the same pass.
    toggles_.erase(std::remove_if(toggles_.begin(), toggles_.end(),
                                  [&](const Ref<Toggle>& r) { return !r || r.get() == toggle; }),
                   toggles_.end());
}

std::vector<Toggle*> ToggleGroup::toggles() const {
    std::vector<Toggle*> out;
    for (auto& r : toggles_)
        if (Toggle* t = r.get())
            out.push_back(t);
    return out;
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
    // toggles() returns a new vector, so a listener that registers or unregisters toggles does not
    // invalidate this loop's iterators.
    for (Toggle* t : toggles()) {
        if (t == toggle || !t->isOn_)
            continue;
        t->isOn_ = false;
        t->ShowGraphic();
        if (sendCallback)
            t->onValueChanged.Invoke(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return !ActiveToggles().empty();
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : toggles())
        if (t->isOn())
            out.push_back(t);
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    for (Toggle* t : toggles()) {
        if (!t->isOn_)
            continue;
        t->isOn_ = false;
        t->ShowGraphic();
        if (sendCallback)
            t->onValueChanged.Invoke(false);
    }
}

} // namespace engine
