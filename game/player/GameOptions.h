#pragma once

// The player's sound, vibration and notification switches. Read once, when the instance is made; a change is
// stored at once (music and sound effects in the engine preferences, vibration in the encrypted store, which
// is flushed, notifications through the native host).
class GameOptions {
public:
    static constexpr const char* MusicOptionKey = "game_bgm_on";
    static constexpr const char* SfxOptionKey = "game_music_on";
    static constexpr const char* VibrationOptionKey = "vibrate_switch";

    static GameOptions& Instance();

    bool IsMusicOn() const { return isMusicOn; }
    bool IsSoundEffectsOn() const { return isSoundEffectsOn; }
    bool IsVibrateOn() const { return isVibrateOn; }
    bool IsNotificationOn() const { return isNotificationOn; }
    // Setting a switch to the value it has stores nothing.
    void SetIsMusicOn(bool value);
    void SetIsSoundEffectsOn(bool value);
    void SetIsVibrateOn(bool value);
    void SetIsNotificationOn(bool value);

    // Reads the switches again, as a new start of the game would.
    void Reload();

private:
    GameOptions();

    bool isMusicOn = true;
    bool isSoundEffectsOn = true;
    bool isVibrateOn = true;
    bool isNotificationOn = true;
};
