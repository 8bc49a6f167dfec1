/*
 * Checks the two preference wrappers and the options built on them. CPlayerPrefs writes
 * engine::PlayerPrefs and KVStorage writes engine::EncryptedStore, while both encode booleans,
 * lists, sums and dates the same way, so the typed tests run one body against each. GameOptions
 * keeps its switches in memory: Reload reads them and the setters pass changes on, with music and
 * effects going to the first store, vibration to the second and notifications to the native host.
 * The options object is shared between tests, which is why they call Reload before using it.
 */
#include <gtest/gtest.h>

#include "engine/host/Host.h"
#include "engine/io/TempDataDir.h"
#include "engine/prefs/EncryptedStore.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/app/Reg.h"
#include "game/platform/AndroidAPI.h"
#include "game/player/CPlayerPrefs.h"
#include "game/player/GameOptions.h"
#include "game/player/KVStorage.h"
#include "game/player/PrefKeys.h"

namespace {

using namespace std::chrono;

// Both wrappers share every encoding; each case runs against both stores.
template <typename Store> class PrefEncodingTest : public testutil::TempDataDir {};
using Wrappers = ::testing::Types<CPlayerPrefs, KVStorage>;
TYPED_TEST_SUITE(PrefEncodingTest, Wrappers);

TYPED_TEST(PrefEncodingTest, BoolIsTrueOnlyForAStoredOne) {
    using S = TypeParam;
    // The fallback is true, so the false results for 0, 2 and -1 show that a stored number decides
    // by itself and the fallback counts just for an absent key.
    const std::pair<int, bool> cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
    for (auto [stored, expected] : cases) {
        S::SetInt("flag", stored);
        EXPECT_EQ(S::GetBool("flag", true), expected) << stored;
    }
    EXPECT_TRUE(S::GetBool("absent", true));
    EXPECT_FALSE(S::GetBool("absent", false));
    S::SetBool("flag", true);
    EXPECT_EQ(S::GetInt("flag", 7), 1);
    S::SetBool("flag", false);
    EXPECT_EQ(S::GetInt("flag", 7), 0);
}

TYPED_TEST(PrefEncodingTest, IntListsJoinWithCommasAndEmptyRemovesTheKey) {
    using S = TypeParam;
    EXPECT_FALSE(S::GetIntList("list").has_value());
    S::SetIntList("list", {3, -1, 40});
    EXPECT_EQ(S::GetString("list", ""), "3,-1,40");
    EXPECT_EQ(S::GetIntList("list"), (std::vector<int>{3, -1, 40}));
    // An empty list has no text form of its own: the key is removed, so it reads back as no value,
    // the same as a list that was not set.
    S::SetIntList("list", {});
    EXPECT_FALSE(S::HasKey("list"));
    EXPECT_FALSE(S::GetIntList("list").has_value());
    // A damaged part is skipped rather than losing the whole list.
    S::SetString("list", "1,x,3");
    EXPECT_EQ(S::GetIntList("list"), (std::vector<int>{1, 3}));
}

TYPED_TEST(PrefEncodingTest, AddIntStartsFromTheValueWhenAbsent) {
    using S = TypeParam;
    // The sum starts at 0 when the key is absent, giving 5, and then 5 - 7 = -2. The fallback of
    // 100 would appear if the key were still missing.
    S::AddInt("count", 5);
    EXPECT_EQ(S::GetInt("count", 100), 5);
    S::AddInt("count", -7);
    EXPECT_EQ(S::GetInt("count", 100), -2);
}

TYPED_TEST(PrefEncodingTest, DateTimeReadsBackExactly) {
    using S = TypeParam;
    // The clock's tick need not be a nanosecond, so the sum is cast to the clock's own duration
    // before it can build a time_point.
    const auto when = system_clock::time_point(
        duration_cast<system_clock::duration>(seconds(1714566896) + nanoseconds(123456789)));
    S::SetDateTime("time", when);
    EXPECT_EQ(S::GetString("time", ""), "2024-05-01T12:34:56.123456789Z");
    EXPECT_EQ(S::GetDateTime("time"), when);
    // Lies at 1968-12-31 00:00 UTC plus 5 ns, so the count since 1970 is negative and has a
    // fraction of a second. Splitting off the seconds by rounding toward zero would land on the
    // following second and spoil the result.
    const auto before = system_clock::from_time_t(0) - hours(24 * 366) + nanoseconds(5);
    S::SetDateTime("time", before);
    EXPECT_EQ(S::GetDateTime("time"), before);

    S::SetDateTime("time", std::nullopt);
    EXPECT_FALSE(S::HasKey("time"));
}

TYPED_TEST(PrefEncodingTest, MissingOrUnreadableDateFallsBack) {
    using S = TypeParam;
    const auto fallback = system_clock::from_time_t(1000);
    EXPECT_EQ(S::GetDateTime("absent", fallback), fallback);
    // A word, a month 13, a date without its nine fraction digits and an empty text: the format is
    // strict, and what does not fit it gives the fallback, not an error.
    for (const char* bad : {"yesterday", "2024-13-01T00:00:00.000000000Z", "2024-05-01T12:34:56Z", ""}) {
        S::SetString("time", bad);
        EXPECT_EQ(S::GetDateTime("time", fallback), fallback) << bad;
    }
    // Without a default the current (server) time stands in.
    const auto lo = system_clock::now();
    // The exact moment cannot be known ahead, so it is bracketed by a clock reading before and one
    // after the call.
    const auto got = S::GetDateTime("absent");
    const auto hi = system_clock::now();
    EXPECT_LE(lo, got);
    EXPECT_LE(got, hi);
}

class PrefStoresTest : public testutil::TempDataDir {};

TEST_F(PrefStoresTest, EachWrapperWritesItsOwnStore) {
    CPlayerPrefs::SetInt("Coins", 5);
    KVStorage::SetString("talent_info", "[]");
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("Coins"));
    EXPECT_FALSE(engine::EncryptedStore::HasKey("Coins"));
    EXPECT_TRUE(engine::EncryptedStore::HasKey("talent_info"));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("talent_info"));

    CPlayerPrefs::Save();
    KVStorage::Flush();
    // Closing both stores after the save makes the reads below depend on what was saved, not on
    // values still held in memory.
    CloseStores();
    EXPECT_EQ(CPlayerPrefs::GetInt("Coins", 0), 5);
    EXPECT_EQ(KVStorage::GetString("talent_info", ""), "[]");
    EXPECT_EQ(KVStorage::GetInt("absent"), 0);
    EXPECT_EQ(KVStorage::GetFloat("absent"), 0.0f);

    KVStorage::DeleteAll();
    EXPECT_FALSE(std::filesystem::exists(engine::EncryptedStore::FilePath()));
    EXPECT_EQ(CPlayerPrefs::GetInt("Coins", 0), 5);
}

// The stored key texts are part of every existing install: a changed letter loses a player's progress.
TEST_F(PrefStoresTest, KeyTextsAreTheGamesOwn) {
    // The first member is a std::string so that keys built by a call, such as PlayerProp(7), fit
    // the table and the comparison is by text, not by address. Mind the crossed names: the music
    // option is stored as game_bgm_on and the sound effects option as game_music_on.
    const std::pair<std::string, const char*> keys[] = {
        {PrefKeys::Coins, "Coins"},
        {PrefKeys::Diamond, "Diamond"},
        {PrefKeys::Points, "Points"},
        {PrefKeys::Contract, "Contract"},
        {PrefKeys::PlayerProp(7), "PlayerProp_7"},
        {PrefKeys::CurrentMaxLevel, "current_max_level"},
        {PrefKeys::CurrentAttackMaxLevel, "current_attack_max_level"},
        {PrefKeys::PlayerExp, "player_exp"},
        {PrefKeys::PlayerLevel, "player_level"},
        {PrefKeys::WallArcherLv, "WallArcherLv"},
        {PrefKeys::TalentInfo, "talent_info"},
        {PrefKeys::GearInfo, "gear_info"},
        {PrefKeys::GameBgmOn, "game_bgm_on"},
        {PrefKeys::GameMusicOn, "game_music_on"},
        {PrefKeys::VibrateSwitch, "vibrate_switch"},
        {GameOptions::MusicOptionKey, "game_bgm_on"},
        {GameOptions::SfxOptionKey, "game_music_on"},
        {GameOptions::VibrationOptionKey, "vibrate_switch"},
        {PrefKeys::GoldMineLastTime, "GoldMineLastTime"},
        {PrefKeys::DoubleSpeed, "BattleCanvas_DoubleSpeedBtn_Key"},
        {PrefKeys::ReleaseSkill, "release_skill"},
        {PrefKeys::GuidePosMono, "guide_pos_mono"},
        {PrefKeys::StartGameGuide, "start_game_guide"},
        {PrefKeys::ArcherGuide, "archer_guide"},
        {PrefKeys::WallGuide, "wall_guide"},
        {PrefKeys::TownGuide, "town_guide"},
        {PrefKeys::GearGuide, "gear_guide"},
        {PrefKeys::FailGuide, "fail_guide"},
        {PrefKeys::RateUsGuide(25), "rateus_guide_25"},
        {PrefKeys::UnlockBuilding, "unlock_building"},
        {PrefKeys::LauncherKeyword, "LAUNCHER_KEYWORD"},
        {PrefKeys::LvlClearMaxLvl, "lvl_clear_max_lvl"},
        {PrefKeys::LvlClearCount, "lvl_clear_count"},
    };
    for (const auto& [key, text] : keys)
        EXPECT_EQ(key, text);
    EXPECT_EQ(PrefKeys::PlayerPropDefault, 3);
    EXPECT_EQ(PrefKeys::LevelDefault, 1);
    EXPECT_EQ(PrefKeys::PlayerLevelDefault, 1);
    EXPECT_EQ(PrefKeys::WallArcherLvDefault, 1);
}

class GameOptionsTest : public testutil::TempDataDir {};

TEST_F(GameOptionsTest, FreshInstallHasEverySwitchOn) {
    GameOptions::Instance().Reload();
    EXPECT_TRUE(GameOptions::Instance().IsMusicOn());
    EXPECT_TRUE(GameOptions::Instance().IsSoundEffectsOn());
    EXPECT_TRUE(GameOptions::Instance().IsVibrateOn());
    EXPECT_TRUE(GameOptions::Instance().IsNotificationOn());
}

TEST_F(GameOptionsTest, VibrationIsWrittenAndFlushedOnlyWhenItChanges) {
    auto& options = GameOptions::Instance();
    options.Reload();
    // The switch is on after the reload, so setting it on again changes nothing: neither the key
    // nor the file may appear.
    options.SetIsVibrateOn(true);
    EXPECT_FALSE(std::filesystem::exists(engine::EncryptedStore::FilePath()));
    EXPECT_FALSE(KVStorage::HasKey(GameOptions::VibrationOptionKey));

    options.SetIsVibrateOn(false);
    EXPECT_TRUE(std::filesystem::exists(engine::EncryptedStore::FilePath()));
    const std::string sealed = ReadFile(engine::EncryptedStore::FilePath());
    // Nothing was left pending: closing the store rewrites nothing.
    CloseStores();
    EXPECT_EQ(ReadFile(engine::EncryptedStore::FilePath()), sealed);
    EXPECT_EQ(KVStorage::GetInt(GameOptions::VibrationOptionKey), 0);
    options.Reload();
    EXPECT_FALSE(options.IsVibrateOn());
}

TEST_F(GameOptionsTest, MusicAndEffectsAreStoredAsOneOrZero) {
    auto& options = GameOptions::Instance();
    options.Reload();
    options.SetIsMusicOn(false);
    options.SetIsSoundEffectsOn(false);
    EXPECT_EQ(CPlayerPrefs::GetInt("game_bgm_on", -1), 0);
    EXPECT_EQ(CPlayerPrefs::GetInt("game_music_on", -1), 0);
    options.SetIsSoundEffectsOn(true);
    EXPECT_EQ(CPlayerPrefs::GetInt("game_music_on", -1), 1);

    // A later direct write is seen at the next start only.
    CPlayerPrefs::SetInt("game_bgm_on", 1);
    EXPECT_FALSE(options.IsMusicOn());
    CloseStores();
    options.Reload();
    EXPECT_TRUE(options.IsMusicOn());
    EXPECT_TRUE(options.IsSoundEffectsOn());
}

TEST_F(GameOptionsTest, NotificationSwitchGoesThroughTheNativeHost) {
    const std::string cls = Core::Reg::GetJavaClassName(AndroidAPI::USER_NOTIFICATION_MANAGER);
    std::vector<engine::HostArgs> sets;
    engine::Host::Reset();
    engine::Host::RegisterCall(cls, AndroidAPI::Method::IS_NOTIFICATION_ON,
                               [](const engine::HostArgs&) { return engine::HostValue(0); });
    engine::Host::RegisterCall(cls, AndroidAPI::Method::SET_IS_NOTIFICATION_ON,
                               [&](const engine::HostArgs& args) {
                                   sets.push_back(args);
                                   return engine::HostValue();
                               });
    // Runs after the two handlers are registered and again after the final Reset, so the platform
    // layer is set up for the host calls present at that time.
    Core::Reg::PlatformAPI().Initialize();

    auto& options = GameOptions::Instance();
    options.Reload();
    EXPECT_FALSE(options.IsNotificationOn());
    // The host reported off, so this asks for no change and must not reach it. The next call does
    // change the switch and sends one call with the text 1.
    options.SetIsNotificationOn(false);
    EXPECT_TRUE(sets.empty());
    options.SetIsNotificationOn(true);
    EXPECT_TRUE(options.IsNotificationOn());
    EXPECT_EQ(sets, (std::vector<engine::HostArgs>{{"1"}}));

    // The handler holds a reference to the local list sets, so it has to be removed before this
    // test returns.
    engine::Host::Reset();
    Core::Reg::PlatformAPI().Initialize();
}

} // namespace
