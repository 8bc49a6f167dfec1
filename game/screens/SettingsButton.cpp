/*
 * Makes the button on the same object open the settings dialog, by subscribing once in Awake.
 */
#include "game/screens/SettingsButton.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/template/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "game/screens/SettingsDialog.h"

namespace {
const bool kRegistered = (engine::RegisterComponent<SettingsButton>("SettingsButton"), true);
} // namespace

void SettingsButton::Reflect(engine::TypeBuilder<SettingsButton>&) {
    (void)kRegistered;
}

void SettingsButton::Awake() {
    auto* button = GetComponent<engine::Button>();
    // A missing button is logged with the object's name and otherwise tolerated; the component
    // then simply has no effect.
    if (!button) {
        engine::Log::Warn("SettingsButton on " + gameObject()->name() + " has no button to press");
        return;
    }
    button->onClick.Subscribe([] { SettingsDialog::ShowDialog(); });
}
