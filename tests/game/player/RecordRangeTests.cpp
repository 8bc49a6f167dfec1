/*
 * Checks that values out of range are mended on loading rather than passed to the game. The
 * preference test stores a bad number, lets its manager read it and expects the clamped value both
 * in the manager and in the store, with a warning that gives the bad number. The record test loads
 * a JSON file with similar faults, where repeated entries are dropped as well.
 */
#include <gtest/gtest.h>

#include "engine/io/TempDataDir.h"
#include "game/player/CPlayerPrefs.h"
#include "game/player/LevelManager.h"
#include "game/player/PlayerDataManager.h"
#include "game/player/PlayerExpManager.h"
#include "game/player/PrefKeys.h"
#include "support/LogCapture.h"

namespace {

class RecordRangeTest : public testutil::TempDataDir {};

// Values no play can reach, read from a damaged or hand-edited record, used to reach the game as they were.
TEST_F(RecordRangeTest, PreferencesOutOfRangeAreClampedWithAWarning) {
    // The member read is a plain function pointer, which the lambdas can become because they
    // capture nothing. It is called after the bad value is stored, since PreLoad and Init are what
    // read and clamp it.
    struct Case {
        const char* key;
        int stored;
        int (*read)();
        int expected;
    } cases[] = {
        {PrefKeys::CurrentMaxLevel, 999,
         [] {
             LevelManager::Instance().PreLoad();
             return LevelManager::currentMaxLevel;
         },
         LevelManager::MAX_LEVEL_COUNT},
        {PrefKeys::CurrentMaxLevel, -4,
         [] {
             LevelManager::Instance().PreLoad();
             return LevelManager::currentMaxLevel;
         },
         1},
        {PrefKeys::PlayerLevel, 0,
         [] {
             PlayerExpManager::Instance().Init();
             return PlayerExpManager::Instance().GetPlayerLevel();
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.stored));
        CPlayerPrefs::SetInt(c.key, c.stored);
        LogCapture log;
        EXPECT_EQ(c.read(), c.expected);
        EXPECT_EQ(CPlayerPrefs::GetInt(c.key, -1), c.expected) << "the stored value is mended too";
        EXPECT_TRUE(log.Contains(std::to_string(c.stored))) << log.Text();
    }
}

TEST_F(RecordRangeTest, ThePlayerRecordKeepsOneEntryPerIdAndNoNegativeValues) {
    testutil::TempDataDir::WriteFile(
        PlayerDataManager::FilePath(),
        R"({"buildings":[{"id":1,"buildingType":101,"lv":-3,"pos":-9,"canSwap":false},)"
        R"({"id":9,"buildingType":101,"lv":5,"pos":2,"canSwap":true}],)"
        R"("soldiers":[{"id":1,"level":1,"maxLevel":20,"count":-2,"maxCount":2}],)"
        R"("heroes":[{"heroId":30001,"lv":2,"unlock":true,"pos":1},{"heroId":30001,"lv":9,"unlock":true,"pos":4},)"
        R"({"heroId":1,"lv":-1,"unlock":true,"pos":0}],"invadeConfig":{}})");
    PlayerDataManager& mgr = PlayerDataManager::Instance();
    mgr.playerData.reset();
    LogCapture log;
    mgr.LoadSavedData();
    ASSERT_TRUE(mgr.playerData);
    const PlayerData& d = *mgr.playerData;
    ASSERT_EQ(d.buildings.size(), 1u);
    EXPECT_EQ(d.buildings[0].id, 1);
    EXPECT_EQ(d.buildings[0].lv, 0);
    EXPECT_EQ(d.buildings[0].pos, -1);
    // The two entries kept, then the 23 unit kinds of a new player's record that this one lacks.
    ASSERT_EQ(d.heroes.size(), 25u);
    EXPECT_EQ(d.heroes[0].lv, 2) << "the first entry of an id is the one kept";
    EXPECT_EQ(d.heroes[1].lv, 0);
    EXPECT_EQ(d.soldiers[0].count, 0);
    // Six things are mended here: two levels, a position, a count, a repeated building type and a
    // repeated hero. The test asks for at least five mentions in the log.
    EXPECT_GE(log.Count("the player record"), 5u) << log.Text();
    // The manager outlives this test, so its record is dropped; d refers to that record and must
    // not be used after this.
    mgr.playerData.reset();
}

} // namespace
