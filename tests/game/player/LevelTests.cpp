/*
 * Covers two kinds of progress: battle levels in LevelManager and experience levels in
 * PlayerExpManager, each with a table bound to test rows. LevelManager keeps its selection, limits
 * and loaded rows in static members, so the fixture resets the flags and rows, and tests load the
 * numbers from the preferences. PreLoad reads those numbers and LoadLevelData then fetches the row
 * of the selected level, so they run in that order. Gaining a player level also pays one point
 * through CurrencyManager, which ties the second half to the currency slots.
 */
#include <gtest/gtest.h>

#include "engine/io/TempDataDir.h"
#include "game/app/DebugCommand.h"
#include "game/data/LevelDataModel.h"
#include "game/data/PlayerExpModel.h"
#include "game/player/CPlayerPrefs.h"
#include "game/player/CurrencyManager.h"
#include "game/player/LevelManager.h"
#include "game/player/PlayerExpManager.h"
#include "game/player/TableRows.h"

namespace {

using Tessel::Table::Table;

class LevelTest : public testutil::TempDataDir {
protected:
    void SetUp() override {
        TempDataDir::SetUp();
        std::vector<LevelDataModel> rows;
        // Every level up to the maximum gets a row, so the tests at level 150 have one to load.
        for (int level = 1; level <= LevelManager::MAX_LEVEL_COUNT; ++level) {
            LevelDataModel row;
            row.level = level;
            rows.push_back(row);
        }
        testutil::BindRows<Table<LevelDataModel>>(rows);
        // These are static and would carry over from the test before. A leftover replay or attack
        // flag would keep GameWin from making progress.
        LevelManager::isReplay = false;
        LevelManager::isAttack = false;
        LevelManager::levelData.reset();
        LevelManager::lastLevelData.reset();
        mgr().EvtLevelChange.Clear();
        mgr().EvtLevelChange.Subscribe([this](int level) { events.push_back(level); });
    }
    void TearDown() override {
        // The listener holds this fixture; later suites of the same process must not reach it.
        mgr().EvtLevelChange.Clear();
        testutil::Unbind<Table<LevelDataModel>>();
        TempDataDir::TearDown();
    }

    static LevelManager& mgr() { return LevelManager::Instance(); }
    // 0 stands for no row and cannot be mistaken for a level, because the rows start at 1.
    static int Level(const std::shared_ptr<LevelDataModel>& row) { return row ? row->level : 0; }

    // A start of the game with `max` unlocked.
    void StartWith(int max) {
        // The key must be written before PreLoad reads it. PreLoad also selects the highest
        // unlocked level, so a max of 4 makes 4 both the limit and the selection, and row 4 is
        // loaded.
        CPlayerPrefs::SetInt("current_max_level", max);
        mgr().PreLoad();
        mgr().LoadLevelData();
    }

    std::vector<int> events;
};

TEST_F(LevelTest, FreshInstallSelectsAndUnlocksLevelOne) {
    mgr().PreLoad();
    EXPECT_EQ(LevelManager::currentMaxLevel, 1);
    EXPECT_EQ(LevelManager::currentSelectLevel, 1);
    EXPECT_EQ(LevelManager::currentAttackMaxLevel, 1);
    EXPECT_EQ(LevelManager::currentAttackSelectLevel, 1);

    // Attack battles have a key and a selection of their own, and that selection starts at its
    // limit too.
    CPlayerPrefs::SetInt("current_attack_max_level", 6);
    mgr().PreLoad();
    EXPECT_EQ(LevelManager::currentAttackSelectLevel, 6);
}

TEST_F(LevelTest, WinningTheNewestLevelUnlocksAndSavesTheNext) {
    StartWith(4);
    mgr().GameWin();
    EXPECT_EQ(LevelManager::currentSelectLevel, 5);
    EXPECT_EQ(LevelManager::currentMaxLevel, 5);
    EXPECT_EQ(events, (std::vector<int>{5}));
    // Loading row 5 moves the row just played into lastLevelData.
    EXPECT_EQ(Level(LevelManager::levelData), 5);
    EXPECT_EQ(Level(LevelManager::lastLevelData), 4);
    // Saved at once, not at the next pause.
    EXPECT_EQ(Committed("current_max_level"), "5");
    CloseStores();
    mgr().PreLoad();
    EXPECT_EQ(LevelManager::currentSelectLevel, 5);
}

TEST_F(LevelTest, WinningAnOlderLevelMovesOnWithoutUnlocking) {
    StartWith(9);
    mgr().SetSelectLevel(3);
    EXPECT_FALSE(mgr().IsFirstPass(3));
    // A level is a first pass only while it is the newest one unlocked. Level 3 lies below the
    // limit of 9, so winning it moves the selection to 4 and leaves the limit alone.
    EXPECT_TRUE(mgr().IsFirstPass(9));
    mgr().GameWin();
    EXPECT_EQ(LevelManager::currentSelectLevel, 4);
    EXPECT_EQ(LevelManager::currentMaxLevel, 9);
    EXPECT_EQ(events, (std::vector<int>{4}));
}

TEST_F(LevelTest, WinningTheLastLevelStaysThereAndReloads) {
    StartWith(150);
    mgr().GameWin();
    EXPECT_EQ(LevelManager::currentSelectLevel, 150);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(Level(LevelManager::levelData), 150);
    // SetUp left lastLevelData empty, so finding 150 here shows that the win loaded the row a
    // second time.
    EXPECT_EQ(Level(LevelManager::lastLevelData), 150);
}

TEST_F(LevelTest, ReplaysAndInvadeBattlesChangeNoProgress) {
    for (bool replay : {true, false}) {
        StartWith(7);
        LevelManager::lastLevelData.reset();
        LevelManager::isReplay = replay;
        // One flag is on in each pass, so either of them alone has to hold back the win.
        LevelManager::isAttack = !replay;
        mgr().GameWin();
        EXPECT_EQ(LevelManager::currentSelectLevel, 7);
        EXPECT_EQ(LevelManager::currentMaxLevel, 7);
        EXPECT_EQ(Level(LevelManager::levelData), 7);
        EXPECT_TRUE(events.empty());
    }
    // A replay plays the level before the selected one.
    LevelManager::isAttack = false;
    LevelManager::isReplay = true;
    LevelManager::lastLevelData.reset();
    // lastLevelData was cleared just above, so the row for 7 - 1 = 6 has to be worked out from the
    // selected level.
    EXPECT_EQ(Level(LevelManager::LevelData()), 6);
    LevelManager::isReplay = false;
    EXPECT_EQ(Level(LevelManager::LevelData()), 7);
}

TEST_F(LevelTest, SelectingPastTheLastLevelIsIgnored) {
    StartWith(3);
    mgr().SetSelectLevel(151);
    EXPECT_EQ(LevelManager::currentSelectLevel, 3);
    mgr().SetSelectLevel(2);
    EXPECT_EQ(Level(LevelManager::levelData), 2);
    EXPECT_EQ(Level(LevelManager::lastLevelData), 3);
}

TEST_F(LevelTest, AutoBattleCost) {
    // The costs fit 50 * level - 750 with the level capped at 150: 10 gives -250, 25 gives 500,
    // and 200 gives 6750 like 150 instead of 9250.
    const std::pair<int, int> cases[] = {{10, -250}, {25, 500}, {150, 6750}, {200, 6750}};
    for (auto [level, cost] : cases)
        EXPECT_EQ(LevelManager::GetAutoBattleCost(level), cost) << level;
}

TEST_F(LevelTest, SkipLevelCommandWinsAndPrintsTheLevel) {
    using Tessel::DebugConsole::DC;
    StartWith(2);
    DC::Reset();
    mgr().Init();
    // The command has to clear this flag itself, since a win in an attack battle would not raise
    // the limit from 2 to 3.
    LevelManager::isAttack = true;
    ASSERT_TRUE(DC::Run("跳关"));
    EXPECT_FALSE(LevelManager::isAttack);
    EXPECT_EQ(LevelManager::currentMaxLevel, 3);
    ASSERT_FALSE(DC::OutputLines().empty());
    EXPECT_NE(DC::OutputLines().back().find("当前关卡3"), std::string::npos);
}

class PlayerExpTest : public testutil::TempDataDir {
protected:
    void SetUp() override {
        TempDataDir::SetUp();
        // Experience to reach levels 2, 3 and 4; the table ends there.
        testutil::BindRows<Table<PlayerExpModel>>(
            std::vector<PlayerExpModel>{Row(2, 100), Row(3, 120), Row(4, 50)});
        mgr().EvtExpChange.Clear();
        mgr().EvtExpChange.Subscribe([this] { ++expEvents; });
        // AddExp pays its points through this slot, so subscribers left by other tests would be
        // called as well.
        CurrencyManager::Instance().EvtPointsChange.Clear();
    }
    void TearDown() override {
        mgr().EvtExpChange.Clear();
        CurrencyManager::Instance().EvtPointsChange.Clear();
        testutil::Unbind<Table<PlayerExpModel>>();
        TempDataDir::TearDown();
    }
    static PlayerExpModel Row(int level, int exp) {
        PlayerExpModel row;
        row.level = level;
        row.exp = exp;
        return row;
    }
    static PlayerExpManager& mgr() { return PlayerExpManager::Instance(); }

    // Committed right away, and what a restart reads back.
    void ExpectStored(int level, float exp) {
        EXPECT_EQ(Committed("player_level"), std::to_string(level));
        // Fatal because the next line dereferences the value. It ends this helper only; the
        // calling test goes on.
        ASSERT_TRUE(Committed("player_exp"));
        EXPECT_FLOAT_EQ(std::stof(*Committed("player_exp")), exp);
        CloseStores();
        // Init reads the stored values back into the same manager, so the calling test continues
        // from what was saved, not from what was in memory.
        mgr().Init();
        EXPECT_EQ(mgr().GetPlayerLevel(), level);
        EXPECT_FLOAT_EQ(mgr().GetExp(), exp);
    }

    int expEvents = 0;
};

TEST_F(PlayerExpTest, FreshInstallIsLevelOneWithNoExperience) {
    mgr().Init();
    EXPECT_EQ(mgr().GetPlayerLevel(), 1);
    EXPECT_EQ(mgr().GetExp(), 0);
    // The threshold at level 1 is the exp of the row for level 2.
    EXPECT_EQ(mgr().levelUpExp, 100);
    EXPECT_FLOAT_EQ(mgr().GetExpProgress(), 0);
}

TEST_F(PlayerExpTest, ExperienceCarriesAcrossLevelsWithOneSkillPointEach) {
    mgr().Init();
    mgr().AddExp(90);
    EXPECT_FLOAT_EQ(mgr().GetExpProgress(), 0.9f);
    // 90 + 30 = 120 passes the threshold of 100, and the 20 left over counts towards the 120 of
    // level 3.
    mgr().AddExp(30);
    EXPECT_EQ(mgr().GetPlayerLevel(), 2);
    EXPECT_FLOAT_EQ(mgr().GetExp(), 20);
    EXPECT_EQ(mgr().levelUpExp, 120);
    EXPECT_EQ(CurrencyManager::Instance().Points(), 1);
    ExpectStored(2, 20);

    // One level per call even when the surplus passes the next, lower threshold too.
    mgr().AddExp(250);
    // 20 + 250 = 270, less 120, leaves 150. That is already above the next threshold of 50, but
    // the second level has to wait for another call.
    EXPECT_EQ(mgr().GetPlayerLevel(), 3);
    EXPECT_FLOAT_EQ(mgr().GetExp(), 150);
    EXPECT_EQ(mgr().levelUpExp, 50);
    ExpectStored(3, 150);
    // Adding nothing still checks the threshold: 150 less 50 leaves 100 at level 4, the third
    // level gained and so the third point.
    mgr().AddExp(0);
    EXPECT_EQ(mgr().GetPlayerLevel(), 4);
    EXPECT_FLOAT_EQ(mgr().GetExp(), 100);
    EXPECT_EQ(CurrencyManager::Instance().Points(), 3);

    // Past the end of the table no level is gained, but experience still counts and is stored.
    mgr().AddExp(1000);
    EXPECT_EQ(mgr().GetPlayerLevel(), 4);
    EXPECT_FLOAT_EQ(mgr().GetExp(), 1100);
    // Progress is held at 1 however much experience piles up at the last level.
    EXPECT_FLOAT_EQ(mgr().GetExpProgress(), 1);
    EXPECT_EQ(CurrencyManager::Instance().Points(), 3);
    ExpectStored(4, 1100);
    // One event for each of the five AddExp calls, the one with 0 included. The Init calls inside
    // ExpectStored raise none.
    EXPECT_EQ(expEvents, 5);
}

TEST_F(PlayerExpTest, LevelUpGrantsThePointThroughTheCurrencySlot) {
    std::vector<int> points;
    CurrencyManager::Instance().EvtPointsChange.Subscribe([&](int v) { points.push_back(v); });
    // Written straight to the preferences, so no slot call is recorded for it. The level gained
    // then makes 4 + 1 = 5, reported once.
    CPlayerPrefs::SetInt("Points", 4);
    mgr().Init();
    mgr().AddExp(100);
    EXPECT_EQ(points, (std::vector<int>{5}));
}

} // namespace
