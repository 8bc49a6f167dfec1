#pragma once
#include "engine/core/Object.h"
#include "game/ui/Dialog.h"

namespace engine {
template <typename C> class TypeBuilder;
class Button;
class Toggle;
} // namespace engine

// The player's switches: music, sound effects and vibration. A change is kept at once (the options store it)
// and heard at once (the music mutes or plays again, effects stop). Opened from the camp's settings button
// and from the pause window.
class SettingsDialog : public Dialog {
public:
    static void Reflect(engine::TypeBuilder<SettingsDialog>& t);

    // Set in the template.
    engine::Ref<engine::Toggle> musicToggle;
    engine::Ref<engine::Toggle> soundToggle;
    engine::Ref<engine::Toggle> vibrateToggle;
    engine::Ref<engine::Button> closeButton;

    // Ignored while one is up.
    static SettingsDialog* ShowDialog();

    void Awake() override;
    using Dialog::Show;
    void Show() override;

    void SetMusic(bool on);
    void SetSound(bool on);
    void SetVibrate(bool on);
};
