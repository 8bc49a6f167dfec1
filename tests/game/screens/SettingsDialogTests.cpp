// The settings: each switch shows the stored option, a change is stored and heard at once, and the pause
// window opens the settings over itself.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/audio/AudioController.h"
#include "game/audio/SoundConstants.h"
#include "game/player/CPlayerPrefs.h"
#include "game/player/KVStorage.h"
#include "game/screens/GamePauseDialog.h"
#include "game/screens/SettingsDialog.h"
#include "tests/game/screens/ScreenDialogFixture.h"

namespace screens_test {
namespace {

// Adds opening the settings to the shared fixture, whose temporary data directory keeps stored
// options apart between tests.
class SettingsDialogTest : public ScreenDialogTest {
protected:
    // Returns null when the settings are already up, so callers assert before using the result.
    SettingsDialog* Open() {
        SettingsDialog* dialog = SettingsDialog::ShowDialog();
        Run(0.6); // the appearance, so that the switches take taps
        return dialog;
    }
};

TEST_F(SettingsDialogTest, EachSwitchIsStoredHeardAtOnceAndShownAgainAfterARestart) {
    AudioController* audio = AudioController::Instance();
    ASSERT_NE(audio, nullptr);
    // Starts music with no fade, so there is a track whose muting can be checked below.
    audio->CrossFadeBackgroundMusic(SoundConstants::HomeBGM, 0);
    SettingsDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(SettingsDialog::ShowDialog(), nullptr) << "one at a time";
    EXPECT_TRUE(dialog->musicToggle->isOn());
    EXPECT_TRUE(dialog->soundToggle->isOn());
    EXPECT_TRUE(dialog->vibrateToggle->isOn());

    Click(dialog->musicToggle.get());
    EXPECT_FALSE(GameOptions::Instance().IsMusicOn());
    // The default passed in is 1, so reading 0 proves that the value was really stored.
    EXPECT_EQ(CPlayerPrefs::GetInt(GameOptions::MusicOptionKey, 1), 0);
    EXPECT_TRUE(audio->backgroundMusic->mute()) << "silent at once";
    ASSERT_NE(dialog->musicToggle->graphic(), nullptr);
    EXPECT_FALSE(dialog->musicToggle->graphic()->gameObject()->activeSelf())
        << "the ON face goes whole, its label too, so it is not drawn over OFF";

    Click(dialog->soundToggle.get());
    EXPECT_FALSE(GameOptions::Instance().IsSoundEffectsOn());
    EXPECT_EQ(CPlayerPrefs::GetInt(GameOptions::SfxOptionKey, 1), 0);
    // Counted after the sound switch was tapped, so the comparison covers the close button's click
    // alone.
    const int clicks = Plays("btn_click");
    Click(dialog->closeButton.get());
    EXPECT_EQ(Plays("btn_click"), clicks) << "effects are off";

    SettingsDialog* again = Open();
    ASSERT_NE(again, nullptr);
    Click(again->vibrateToggle.get());
    // Vibration is read from KVStorage, while music and sound effects are read from CPlayerPrefs.
    // The default is true, so false has to come from storage.
    EXPECT_FALSE(KVStorage::GetBool(GameOptions::VibrationOptionKey, true));

    // A new start reads what was kept.
    GameOptions::Instance().Reload();
    // Reload stands in for the restart: the three options must come back off from storage, not
    // from memory.
    EXPECT_FALSE(GameOptions::Instance().IsMusicOn());
    EXPECT_FALSE(GameOptions::Instance().IsSoundEffectsOn());
    EXPECT_FALSE(GameOptions::Instance().IsVibrateOn());
    // The old dialog has to be gone before the next Open, or ShowDialog would return null.
    again->Close({}, false);
    Run(0.1);
    SettingsDialog* shown = Open();
    ASSERT_NE(shown, nullptr);
    // These switches were not touched in this dialog, so their off state comes from the reloaded
    // options.
    EXPECT_FALSE(shown->musicToggle->isOn());
    EXPECT_FALSE(shown->soundToggle->isOn());
    EXPECT_FALSE(shown->vibrateToggle->isOn());
    EXPECT_FALSE(shown->soundToggle->graphic()->gameObject()->activeSelf()) << "shown off when opened off";

    Click(shown->musicToggle.get());
    EXPECT_TRUE(GameOptions::Instance().IsMusicOn());
    // Switching music on again lifts the mute, and the track must be playing without anyone
    // starting it anew.
    EXPECT_FALSE(audio->backgroundMusic->mute());
    EXPECT_TRUE(audio->backgroundMusic->isPlaying());
    EXPECT_TRUE(shown->musicToggle->graphic()->gameObject()->activeSelf());
}

// Opens the settings by a real tap on the pause window's button and checks that both dialogs count
// as showing.
TEST_F(SettingsDialogTest, ThePauseWindowOpensTheSettingsOverItself) {
    GamePauseDialog* pause = GamePauseDialog::ShowDialog({});
    ASSERT_NE(pause, nullptr);
    Run(0.1);
    engine::Transform* button = pause->transform()->Find("Frame/SettingsButton");
    ASSERT_NE(button, nullptr);
    Click(button->gameObject()->GetComponent<engine::Button>());
    EXPECT_TRUE(Dialog::CheckDialogShowing("SettingsDialog"));
    EXPECT_TRUE(Dialog::CheckDialogShowing("GamePauseDialog")) << "the pause stays under it";
    // The game must stay frozen while the settings lie over the pause. The fixture can still tap
    // here because it steps the world itself.
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);
}

} // namespace
} // namespace screens_test
