/*
 * Builds the parameter texts of the analytics events and hands them to the host through the
 * platform API. The level events combine GetBasicInfo with a LevelTag and go through Params and
 * Send; RecordUserBehavior and the SendEvent overloads call the host directly. The level and the
 * currency amounts are read at the moment of the call, so an event must be logged before the
 * selected level or the balance moves on. Only the level-clear event keeps state, in two
 * preference keys that stop repeats.
 */
#include "game/platform/FirebaseAnalyticsUtil.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <initializer_list>
#include <utility>

#include "engine/prefs/PlayerPrefs.h"
#include "game/app/Reg.h"
#include "game/platform/FireBaseEventName.h"
#include "game/platform/FireBaseParamsName.h"
#include "game/player/CurrencyManager.h"
#include "game/player/LevelManager.h"

namespace {

using Member = std::pair<const char*, std::string>;

// Compact, members in the given order, every value a text.
std::string Params(std::initializer_list<Member> members) {
    // ordered_json keeps the order of insertion; the plain json type would sort the members by
    // name.
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (const auto& [name, value] : members)
        j[name] = value;
    return j.dump();
}

// At least four digits, zero-padded; a negative number keeps its sign in front of the padding.
std::string Padded(int level) {
    // Widened first, because the absolute value of the smallest int does not fit in an int.
    std::string digits = std::to_string(std::abs(static_cast<long long>(level)));
    if (digits.size() < 4)
        digits.insert(0, 4 - digits.size(), '0');
    // 7 gives 0007, 12345 stays 12345 and -5 gives -0005.
    return (level < 0 ? "-" : "") + digits;
}

int L() {
    return LevelManager::currentAttackSelectLevel;
}

void Send(const char* eventName, const std::string& params) {
    Core::Reg::PlatformAPI().ReportEventByFireBase(eventName, params);
}

} // namespace

std::string FirebaseAnalyticsUtil::LevelTag(int level) {
    return "L" + Padded(level) + "_" + Padded(level);
}

std::string FirebaseAnalyticsUtil::LevelTag(int level, int extra) {
    return LevelTag(level) + "@" + std::to_string(extra);
}

std::string FirebaseAnalyticsUtil::RealTimeLevelTag(int level) {
    return "L" + Padded(level) + ":" + Padded(level);
}

std::string FirebaseAnalyticsUtil::GetBasicInfo() {
    const CurrencyManager& money = CurrencyManager::Instance();
    // Level 12 with 300 coins and 40 diamonds gives 12@300@40.
    return std::to_string(L()) + "@" + std::to_string(money.Coins()) + "@" + std::to_string(money.Diamond());
}

void FirebaseAnalyticsUtil::LogNormalLevelStart() {
    Send(FireBaseEventName::LevelStart, Params({{FireBaseParamsName::PARAMS_INFO, GetBasicInfo()},
                                                {FireBaseParamsName::PARAMS_EXT, LevelTag(L())}}));
}

void FirebaseAnalyticsUtil::LogNormalLevelFail(int rewardCoins) {
    Send(FireBaseEventName::LevelFail,
         Params({{FireBaseParamsName::PARAMS_INFO, GetBasicInfo()},
                 {FireBaseParamsName::PARAMS_EXT, LevelTag(L(), rewardCoins)}}));
}

void FirebaseAnalyticsUtil::LogNormalLevelUp(int rewardCoins) {
    // Read once, so the ext tag and the level member name the same level.
    const int level = L();
    Send(FireBaseEventName::LevelUp, Params({{FireBaseParamsName::PARAMS_INFO, GetBasicInfo()},
                                             {FireBaseParamsName::PARAMS_EXT, LevelTag(level, rewardCoins)},
                                             {FireBaseParamsName::ParamLevel, std::to_string(level)}}));
    if (level >= 0)
        LogNormalLevelClear();
}

void FirebaseAnalyticsUtil::LogNormalLevelClear() {
    const int level = L();
    // With 5 on record, clearing 3 or 5 sends nothing; clearing 8 sends and raises the record to
    // 8, after which 6 and 7 stay silent.
    if (engine::PlayerPrefs::GetInt(ClearMaxLevelKey, 0) >= level)
        return;
    // Counts events sent, not levels: a first clear at level 4 followed by one at level 8 gives
    // the counts 1 and 2.
    const int count = engine::PlayerPrefs::GetInt(ClearCountKey, 0) + 1;
    Send(FireBaseEventName::LevelClear, Params({{FireBaseParamsName::PARAMS_INFO, GetBasicInfo()},
                                                {FireBaseParamsName::PARAMS_EXT, LevelTag(level, count)}}));
    // Stored after the send, so a stop in between repeats the event later instead of losing it.
    // Both keys change together, which keeps the count in step with the record.
    engine::PlayerPrefs::SetInt(ClearMaxLevelKey, level);
    engine::PlayerPrefs::SetInt(ClearCountKey, count);
    engine::PlayerPrefs::Save();
}

void FirebaseAnalyticsUtil::RecordUserBehavior(const std::string& eventName, const std::string& additional) {
    IPlatformAPI& api = Core::Reg::PlatformAPI();
    // Asked on each call, before any text is built, so the host can switch these events on or off
    // during a run.
    if (!api.IsUserBehaviorLogEnable())
        return;
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j[FireBaseParamsName::PARAMS_INFO] = GetBasicInfo();
    if (!additional.empty())
        j[FireBaseParamsName::PARAMS_EXT] = additional;
    api.ReportEventByFireBase(eventName, j.dump());
}

void FirebaseAnalyticsUtil::SendEvent(const std::string& eventName) {
    Core::Reg::PlatformAPI().ReportEventByFireBase(eventName, GetBasicInfo());
}

void FirebaseAnalyticsUtil::SendEvent(const std::string& eventName, const std::string& json) {
    // The text goes out as given; nothing here checks that it is JSON.
    Core::Reg::PlatformAPI().ReportEventByFireBase(eventName, json);
}
