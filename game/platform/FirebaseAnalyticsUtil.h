#pragma once
#include <string>

// Builds the named analytics events of a level and sends them to the native host. L below is the
// selected invade level (LevelManager::currentAttackSelectLevel) when the call is made. Parameters go out
// as a compact JSON object of text members, in the order listed.
class FirebaseAnalyticsUtil {
public:
    // Engine preference keys of the level-clear record: the highest level reported cleared, and how many
    // level_clear events were sent.
    static constexpr const char* ClearMaxLevelKey = "lvl_clear_max_lvl";
    static constexpr const char* ClearCountKey = "lvl_clear_count";

    // "<L>@<coins>@<diamonds>".
    static std::string GetBasicInfo();

    // "level_start": info, ext "L0003_0003".
    static void LogNormalLevelStart();
    // "level_fail": info, ext "L0003_0003@<rewardCoins>".
    static void LogNormalLevelFail(int rewardCoins);
    // "level_up": info, ext as for a fail, level "<L>"; then the level-clear event when L is 0 or more.
    static void LogNormalLevelUp(int rewardCoins);
    // "level_clear" with the new clear count, once per level and only for a level above every level
    // reported before.
    static void LogNormalLevelClear();
    // An optional event, sent only while the host wants them: info, and ext when additional is not empty.
    static void RecordUserBehavior(const std::string& eventName, const std::string& additional);
    // The basic info text itself as the parameters (not JSON).
    static void SendEvent(const std::string& eventName);
    static void SendEvent(const std::string& eventName, const std::string& json);

    // "L0007_0007": the level twice, each with at least four digits.
    static std::string LevelTag(int level);
    // "L0007_0007@12".
    static std::string LevelTag(int level, int extra);
    // "L0007:0007", the label of the real-time level events.
    static std::string RealTimeLevelTag(int level);
};
