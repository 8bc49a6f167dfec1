/*
 * Connects three switches to the stored game options and to the running audio. Awake subscribes
 * the handlers, and Show copies the stored values into the switches without firing them. When the
 * player flips a switch, its "on" face is updated first and then the matching setter writes the
 * option. For music and effects the audio controller is told after the write.
 */
#include "game/screens/SettingsDialog.h"

#include <string>

#include "engine/template/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/app/TypeName.h"
#include "game/audio/AudioController.h"
#include "game/audio/SoundHelper.h"
#include "game/player/CPlayerPrefs.h"
#include "game/player/GameOptions.h"
#include "game/ui/DialogUtil.h"

namespace {
const bool kRegistered = (engine::RegisterComponent<SettingsDialog>("SettingsDialog"), true);

// The "on" face carries its own label: it comes and goes whole, or its text would stay over "OFF".
void ShowFace(engine::Toggle* toggle) {
    // A missing toggle and a toggle without a graphic both end up as null here and are skipped.
    if (engine::Graphic* face = toggle ? toggle->graphic() : nullptr)
        face->gameObject()->SetActive(toggle->isOn());
}

// The member pointer lets the three switches share this wiring, each with its own setter.
void OnToggle(engine::Toggle* toggle, SettingsDialog* dialog, void (SettingsDialog::*action)(bool)) {
    if (!toggle)
        return;
    engine::Ref<SettingsDialog> self(dialog);
    // Toggle and dialog are held separately, so the face can still follow the switch when the
    // dialog is gone.
    engine::Ref<engine::Toggle> switchRef(toggle);
    toggle->onValueChanged.Subscribe([self, switchRef, action](bool on) {
        ShowFace(switchRef.get());
        if (self)
            (self.get()->*action)(on);
    });
}

// ApplyOptions gets no values passed to it, so the option has to be written before this is called.
void ApplyToSound() {
    if (AudioController* audio = AudioController::Instance())
        audio->ApplyOptions();
}
} // namespace

void SettingsDialog::Reflect(engine::TypeBuilder<SettingsDialog>& t) {
    (void)kRegistered;
    t.Base<Dialog>()
        .Field("musicToggle", &SettingsDialog::musicToggle)
        .Field("soundToggle", &SettingsDialog::soundToggle)
        .Field("vibrateToggle", &SettingsDialog::vibrateToggle)
        .Field("closeButton", &SettingsDialog::closeButton);
}

SettingsDialog* SettingsDialog::ShowDialog() {
    const std::string name = SimpleTypeName<SettingsDialog>();
    // Tested before the sound, so an ignored press stays silent; the caller gets null.
    if (CheckDialogShowing(name))
        return nullptr;
    SoundHelper::Button();
    return dynamic_cast<SettingsDialog*>(DialogUtil::ShowDialog(name));
}

void SettingsDialog::Awake() {
    Dialog::Awake();
    OnToggle(musicToggle.get(), this, &SettingsDialog::SetMusic);
    OnToggle(soundToggle.get(), this, &SettingsDialog::SetSound);
    OnToggle(vibrateToggle.get(), this, &SettingsDialog::SetVibrate);
    if (engine::Button* close = closeButton.get()) {
        engine::Ref<SettingsDialog> self(this);
        close->onClick.Subscribe([self] {
            if (self) {
                SoundHelper::Button();
                self->Close();
            }
        });
    }
}

void SettingsDialog::Show() {
    const GameOptions& options = GameOptions::Instance();
    // The switches show what is stored; showing them is no change.
    if (engine::Toggle* t = musicToggle.get())
        t->SetIsOnWithoutNotify(options.IsMusicOn());
    if (engine::Toggle* t = soundToggle.get())
        t->SetIsOnWithoutNotify(options.IsSoundEffectsOn());
    if (engine::Toggle* t = vibrateToggle.get())
        t->SetIsOnWithoutNotify(options.IsVibrateOn());
    // Setting the switches without notice skips the handler that updates the faces, so they are
    // brought in line here, before the dialog appears.
    for (const auto& t : {musicToggle, soundToggle, vibrateToggle})
        ShowFace(t.get());
    Dialog::Show();
}

// The button sound comes last, after the audio controller has taken up the new setting.
void SettingsDialog::SetMusic(bool on) {
    GameOptions::Instance().SetIsMusicOn(on);
    CPlayerPrefs::Save();
    ApplyToSound();
    SoundHelper::Button();
}

void SettingsDialog::SetSound(bool on) {
    GameOptions::Instance().SetIsSoundEffectsOn(on);
    CPlayerPrefs::Save();
    ApplyToSound();
    // Heard when switched on, so the player knows effects are back.
    SoundHelper::Button();
}

// Vibration does not concern the audio controller, so nothing is applied to it here.
void SettingsDialog::SetVibrate(bool on) {
    GameOptions::Instance().SetIsVibrateOn(on);
    SoundHelper::Button();
}
