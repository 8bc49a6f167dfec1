#pragma once

// Entry names of the cue table (content/Asset/AudioController.json). Game code plays them through
// SoundHelper; only the audio code names them.
class SoundConstants {
public:
    // The two music tracks.
    static constexpr const char* HomeBGM = "HomeBackground";
    static constexpr const char* GameBGM = "GameBackground";

    static constexpr const char* BtnClick = "btn_click";
    static constexpr const char* LevelUp = "levelUp";
    static constexpr const char* WinCheer = "winCheer";
    static constexpr const char* Victory = "victory";
    static constexpr const char* Defeat = "defeat";
    static constexpr const char* Injure = "injure";
    static constexpr const char* DialogOpen = "dialogOpen";
    // Followed by the decimal step of the start countdown: "battleStart0", "battleStart1", "battleStart2".
    static constexpr const char* BattleStartPrefix = "battleStart";
    static constexpr int BattleStartSteps = 3;
    static constexpr const char* BossEnter = "bossEnter";
    static constexpr const char* SkillPoint = "skillPoint";
};
