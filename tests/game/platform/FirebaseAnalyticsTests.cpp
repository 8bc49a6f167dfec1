// The named level events: their parameter texts, the tag formats and the once-per-level clear record.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/host/Host.h"
#include "engine/io/TempDataDir.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/app/Reg.h"
#include "game/platform/AndroidAPI.h"
#include "game/platform/FireBaseEventName.h"
#include "game/platform/FirebaseAnalyticsUtil.h"
#include "game/player/CurrencyManager.h"
#include "game/player/LevelManager.h"

namespace {

using Event = std::pair<std::string, std::string>;

// Records Firebase events as pairs of name and parameter text, with level 3, 1500 coins and 20
// diamonds set beforehand, which is where the recurring "3@1500@20" comes from. The base class is
// set up first, before the player's currency is written.
class FirebaseAnalyticsTest : public testutil::TempDataDir {
protected:
    void SetUp() override {
        TempDataDir::SetUp();
        engine::Host::Reset();
        // The handler holds this fixture, so TearDown has to reset Host before the fixture goes
        // away.
        engine::Host::RegisterCall(AndroidAPI::ClassName(AndroidAPI::FIREBASE_ANALYTICS_HELPER),
                                   AndroidAPI::Method::SEND_EVENT, [this](const engine::HostArgs& a) {
                                       sent.emplace_back(a.at(0), a.at(1));
                                       return engine::HostValue{};
                                   });
        engine::Host::RegisterCall(
            AndroidAPI::ClassName(AndroidAPI::MAIN_ACTIVITY), AndroidAPI::Method::IS_USER_BEHAVIOR_LOG_ENABLE,
            [this](const engine::HostArgs&) { return engine::HostValue{behaviourLog}; });
        // The bridge is shared across tests, so it is bound again after the handlers are
        // registered.
        Core::Reg::PlatformAPI().Initialize();
        // The selected level is static and would leak into other tests, so it is saved here and
        // put back in TearDown.
        previousLevel = LevelManager::currentAttackSelectLevel;
        LevelManager::currentAttackSelectLevel = 3;
        CurrencyManager::Instance().SetCoins(1500);
        CurrencyManager::Instance().SetDiamond(20);
    }
    void TearDown() override {
        LevelManager::currentAttackSelectLevel = previousLevel;
        engine::Host::Reset();
        // Initializing against the empty host leaves the shared bridge unbound for whatever test
        // runs next.
        Core::Reg::PlatformAPI().Initialize();
        TempDataDir::TearDown();
    }

    std::vector<Event> sent;
    // Read at the moment of the host call, so a test can switch it off halfway.
    bool behaviourLog = true;
    int previousLevel = 1;
};

TEST_F(FirebaseAnalyticsTest, LevelStartCarriesTheBasicInfoAndTheLevelTag) {
    EXPECT_EQ(FirebaseAnalyticsUtil::GetBasicInfo(), "3@1500@20");
    FirebaseAnalyticsUtil::LogNormalLevelStart();
    EXPECT_EQ(sent, (std::vector<Event>{{"level_start", R"({"info":"3@1500@20","ext":"L0003_0003"})"}}));
}

TEST_F(FirebaseAnalyticsTest, LevelTagsPadToFourDigitsAndWriteLongerLevelsInFull) {
    struct Case {
        int level;
        const char* tag;
        const char* realTime;
    };
    // Padding counts digits without the sign, so -3 becomes -0003, and 12345 is written in full
    // instead of being cut to four digits. The two formats differ only in the separator between
    // the repeated numbers.
    const Case cases[] = {
        {0, "L0000_0000", "L0000:0000"},      {7, "L0007_0007", "L0007:0007"},
        {150, "L0150_0150", "L0150:0150"},    {12345, "L12345_12345", "L12345:12345"},
        {-3, "L-0003_-0003", "L-0003:-0003"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FirebaseAnalyticsUtil::LevelTag(c.level), c.tag);
        EXPECT_EQ(FirebaseAnalyticsUtil::RealTimeLevelTag(c.level), c.realTime);
    }
    // The optional second number is appended after an @ sign.
    EXPECT_EQ(FirebaseAnalyticsUtil::LevelTag(12345, 80), "L12345_12345@80");
}

TEST_F(FirebaseAnalyticsTest, LevelFailAndLevelUpCarryTheRewardCoins) {
    FirebaseAnalyticsUtil::LogNormalLevelFail(42);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], Event("level_fail", R"({"info":"3@1500@20","ext":"L0003_0003@42"})"));
    sent.clear();
    FirebaseAnalyticsUtil::LogNormalLevelUp(42);
    // Reaching a new level sends level_up followed by level_clear. The numbers after the @ differ
    // in meaning: 42 is the reward in the first, and 1 is the running count of reported clears in
    // the second.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], Event("level_up", R"({"info":"3@1500@20","ext":"L0003_0003@42","level":"3"})"));
    EXPECT_EQ(sent[1], Event("level_clear", R"({"info":"3@1500@20","ext":"L0003_0003@1"})"));
}

TEST_F(FirebaseAnalyticsTest, EachLevelIsReportedClearedOnceInRisingOrderAcrossRestarts) {
    // Reduces the recorded events to their names, since this part of the test is about which
    // events go out and in what order.
    auto names = [this] {
        std::vector<std::string> n;
        for (const auto& e : sent)
            n.push_back(e.first);
        return n;
    };
    FirebaseAnalyticsUtil::LogNormalLevelUp(5);
    FirebaseAnalyticsUtil::LogNormalLevelUp(5);
    // The second level_up for level 3 brings no level_clear, because that level is already on
    // record.
    EXPECT_EQ(names(), (std::vector<std::string>{"level_up", "level_clear", "level_up"}));

    // The record lives in the engine preferences and survives a restart.
    CloseStores();
    sent.clear();
    // Level 2 lies below the recorded 3, so it stays unreported although it was never sent itself.
    LevelManager::currentAttackSelectLevel = 2;
    FirebaseAnalyticsUtil::LogNormalLevelClear();
    EXPECT_TRUE(sent.empty()) << "a lower level than one already reported";
    LevelManager::currentAttackSelectLevel = 12345;
    FirebaseAnalyticsUtil::LogNormalLevelUp(0);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].first, FireBaseEventName::LevelClear);
    // The tag ends in 2 because this is the second clear reported; the jump from level 3 to 12345
    // adds one and not the distance between them.
    EXPECT_EQ(sent[1].second, R"({"info":"12345@1500@20","ext":"L12345_12345@2"})");
    // Both numbers are stored: the highest level reported, which decides whether a clear is new,
    // and the count that goes into the tag.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(FirebaseAnalyticsUtil::ClearMaxLevelKey), 12345);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(FirebaseAnalyticsUtil::ClearCountKey), 2);
}

// Level 0 still sends its level_up, but no level_clear follows.
TEST_F(FirebaseAnalyticsTest, LevelZeroIsNeverReportedCleared) {
    LevelManager::currentAttackSelectLevel = 0;
    FirebaseAnalyticsUtil::LogNormalLevelUp(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].first, "level_up");
}

TEST_F(FirebaseAnalyticsTest, UserBehaviourGoesOnlyWhenTheHostWantsItAndSendEventPassesItsTextOn) {
    // An empty detail leaves the "ext" key out altogether instead of sending it empty.
    FirebaseAnalyticsUtil::RecordUserBehavior("open_shop", "");
    FirebaseAnalyticsUtil::RecordUserBehavior("open_shop", "tab=2");
    behaviourLog = false;
    FirebaseAnalyticsUtil::RecordUserBehavior("open_shop", "tab=3");
    // Without a text of its own, SendEvent passes the bare basic info, not wrapped in JSON. A
    // given text goes out untouched, including its space.
    FirebaseAnalyticsUtil::SendEvent("Shop_Gems_");
    FirebaseAnalyticsUtil::SendEvent("purchase_ok", R"({"price": "0.99"})");
    EXPECT_EQ(sent, (std::vector<Event>{{"open_shop", R"({"info":"3@1500@20"})"},
                                        {"open_shop", R"({"info":"3@1500@20","ext":"tab=2"})"},
                                        {"Shop_Gems_", "3@1500@20"},
                                        {"purchase_ok", R"({"price": "0.99"})"}}));
}

} // namespace
