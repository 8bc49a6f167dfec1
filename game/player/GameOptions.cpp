/*
 * Holds the player's switches in memory and writes each change to its own place: music and sound
 * to the preferences, vibration to KVStorage, notifications to the platform.
 */
#include "game/player/GameOptions.h"

#include "game/app/Reg.h"
#include "game/player/CPlayerPrefs.h"
#include "game/player/KVStorage.h"

// Built on the first call, which already asks the platform for the notification state, so the
// platform API must be registered by then.
GameOptions& GameOptions::Instance() {
    static GameOptions options;
    return options;
}

GameOptions::GameOptions() {
    Reload();
}

void GameOptions::Reload() {
    // A missing key means on; a stored number other than 1 means off.
    isMusicOn = CPlayerPrefs::GetInt(MusicOptionKey, 1) == 1;
    isSoundEffectsOn = CPlayerPrefs::GetInt(SfxOptionKey, 1) == 1;
    isVibrateOn = KVStorage::GetBool(VibrationOptionKey, true);
    isNotificationOn = Core::Reg::PlatformAPI().IsNotificationOn();
}

// Compared with the copy in memory, so setting the same value again writes nothing.
void GameOptions::SetIsMusicOn(bool value) {
    if (value == isMusicOn)
        return;
    isMusicOn = value;
    CPlayerPrefs::SetInt(MusicOptionKey, value ? 1 : 0);
}

void GameOptions::SetIsSoundEffectsOn(bool value) {
    if (value == isSoundEffectsOn)
        return;
    isSoundEffectsOn = value;
    CPlayerPrefs::SetInt(SfxOptionKey, value ? 1 : 0);
}

void GameOptions::SetIsVibrateOn(bool value) {
    if (value == isVibrateOn)
        return;
    isVibrateOn = value;
    KVStorage::SetBool(VibrationOptionKey, value);
    // Vibration is the one switch flushed here at once.
    KVStorage::Flush();
}

void GameOptions::SetIsNotificationOn(bool value) {
    if (value == isNotificationOn)
        return;
    isNotificationOn = value;
    Core::Reg::PlatformAPI().SetIsNotificationOn(value);
}
