#pragma once
#include <string>

// Every key the game keeps in its two preference stores, with the value a missing key stands for.
// "engine": CPlayerPrefs; "encrypted": KVStorage.
namespace PrefKeys {

// Currencies (engine, int).
inline constexpr const char* Coins = "Coins";
inline constexpr const char* Diamond = "Diamond";
inline constexpr const char* Points = "Points";
inline constexpr const char* Contract = "Contract";
inline constexpr int CurrencyDefault = 0;
// Count of one prop (engine, int): "PlayerProp_" + the prop id in decimal.
inline constexpr const char* PlayerPropPrefix = "PlayerProp_";
inline constexpr int PlayerPropDefault = 3;
inline std::string PlayerProp(int id) {
    return PlayerPropPrefix + std::to_string(id);
}

// Level progress (engine).
inline constexpr const char* CurrentMaxLevel = "current_max_level"; // int, 1
inline constexpr const char* CurrentAttackMaxLevel =
    "current_attack_max_level"; // int, 1; read, never written
inline constexpr int LevelDefault = 1;
inline constexpr const char* PlayerExp = "player_exp";     // float, 0
inline constexpr const char* PlayerLevel = "player_level"; // int, 1
inline constexpr float PlayerExpDefault = 0.0f;
inline constexpr int PlayerLevelDefault = 1;
inline constexpr const char* WallArcherLv = "WallArcherLv"; // int, 1
inline constexpr int WallArcherLvDefault = 1;

// Talents and gear (encrypted, JSON text, no default).
inline constexpr const char* TalentInfo = "talent_info";
inline constexpr const char* GearInfo = "gear_info";

// Options: music and sound effects (engine, int 1/0, default 1); vibration (encrypted, bool, default true).
inline constexpr const char* GameBgmOn = "game_bgm_on";
inline constexpr const char* GameMusicOn = "game_music_on";
inline constexpr const char* VibrateSwitch = "vibrate_switch";

// When the gold mine last paid out (engine, date and time; default the current server time).
inline constexpr const char* GoldMineLastTime = "GoldMineLastTime";

// Flags (engine, bool, default false).
inline constexpr const char* DoubleSpeed = "BattleCanvas_DoubleSpeedBtn_Key";
inline constexpr const char* ReleaseSkill = "release_skill";
inline constexpr const char* GuidePosMono = "guide_pos_mono";
inline constexpr const char* StartGameGuide = "start_game_guide";
inline constexpr const char* ArcherGuide = "archer_guide";
inline constexpr const char* WallGuide = "wall_guide";
inline constexpr const char* TownGuide = "town_guide";
inline constexpr const char* GearGuide = "gear_guide";
inline constexpr const char* FailGuide = "fail_guide";
inline constexpr const char* UnlockBuilding = "unlock_building";
// Rating prompt shown at a level: "rateus_guide_" + the level in decimal.
inline constexpr const char* RateUsGuidePrefix = "rateus_guide_";
inline std::string RateUsGuide(int level) {
    return RateUsGuidePrefix + std::to_string(level);
}

// Keyword from the ad bridge (engine, text, no default): written for the native host, not read by the game.
inline constexpr const char* LauncherKeyword = "LAUNCHER_KEYWORD";

// Analytics counters (engine, int, default 0).
inline constexpr const char* LvlClearMaxLvl = "lvl_clear_max_lvl";
inline constexpr const char* LvlClearCount = "lvl_clear_count";

} // namespace PrefKeys
