// The camp through the real game: scripts tap the screen as a player does, in a fresh data directory.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/player/CPlayerPrefs.h"
#include "game/player/PrefKeys.h"
#include "support/GameProcess.h"

using testsupport::GameDataDir;
using testsupport::RunScript;

namespace {

// Writes preference values into a data directory before the game starts there.
void SeedPrefs(const GameDataDir& data, const std::string& key, int value) {
    std::filesystem::create_directories(data.path());
    const std::string before = engine::Application::persistentDataPath();
    engine::Application::SetPersistentDataPath(data.str());
    CPlayerPrefs::SetInt(key, value);
    CPlayerPrefs::Save();
    engine::PlayerPrefs::Close();
    engine::Application::SetPersistentDataPath(before);
}

} // namespace

// Two wins with the guides the camp shows on the way (start, archers, castle), the upgrades paid from the
// coins the battles brought, Esc's question, and a second start that finds the same camp.
TEST(CampEndToEnd, PlaysUpgradesQuitsAndComesBackToTheSameCamp) {
    GameDataDir data;
    auto first = RunScript(data, R"(
wait-scene Camp 5
expect-text wallLv "Lv 1"
expect-text levelTxt "Level 1"
wait 0.5
expect-dialog CommonGuideDialog
tap startBtn
wait-scene EnemyAttack 5
wait-dialog GameEndDialog 120
wait-scene Camp 10
wait 1
expect-text coinCount "72"
expect-dialog CommonGuideDialog
tap archerBtn
wait 1
expect-text archerLv "Lv 2"
expect-text coinCount "42"
tap startBtn
wait-dialog GameEndDialog 120
wait-scene Camp 10
wait 1
expect-text levelTxt "Level 3"
expect-text upgradeWallCoin "40"
tap wallBtn
wait 1
expect-text wallLv "Lv 2"
expect-text upgradeWallCoin "42"
key Escape
expect-dialog ConfirmDialog
tap YesButton
wait 1
expect-scene Camp
)");
    ASSERT_EQ(first.exitCode, 0) << first.err;

    auto second = RunScript(data, R"(
wait-scene Camp 5
wait 0.5
expect-text wallLv "Lv 2"
expect-text archerLv "Lv 2"
expect-text levelTxt "Level 3"
expect-text upgradeWallCoin "42"
)");
    EXPECT_EQ(second.exitCode, 0) << second.err;
}

TEST(CampEndToEnd, ALostBattleAndThePauseWindowsHomeReturnToTheCamp) {
    GameDataDir data;
    // Far past what the new player's units can hold: the wall falls.
    SeedPrefs(data, PrefKeys::CurrentMaxLevel, 90);
    auto run = RunScript(data, R"(
wait-scene Camp 5
expect-text levelTxt "Level 90"
tap startBtn
wait-scene EnemyAttack 5
wait-dialog GameEndDialog 600
wait-scene Camp 10
expect-text levelTxt "Level 90"
tap startBtn
wait-scene EnemyAttack 5
wait 3
tap PauseButton
wait-dialog GamePauseDialog 2
tap HomeButton
wait-scene Camp 5
wait 0.5
expect-text levelTxt "Level 90"
)");
    EXPECT_EQ(run.exitCode, 0) << run.err;
}

TEST(CampEndToEnd, AFailedLineNamesItsLineAndWhatWasFoundAndExitsWith3) {
    GameDataDir data;
    auto run = RunScript(data, "wait-scene Camp 5\n# a wrong label\nexpect-text wallLv \"Lv 9\"\n");
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_NE(run.err.find(":3:"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("found \"Lv 1\""), std::string::npos) << run.err;

    auto missing = RunScript(data, "tap noSuchButton\n");
    EXPECT_EQ(missing.exitCode, 3);
    EXPECT_NE(missing.err.find("no active object \"noSuchButton\""), std::string::npos) << missing.err;

    auto malformed = RunScript(data, "wait soon\n");
    EXPECT_EQ(malformed.exitCode, 2) << "a script that does not parse runs nothing";
    EXPECT_NE(malformed.err.find("not a number of seconds"), std::string::npos) << malformed.err;
}

TEST(CampEndToEnd, ALevelPastTheUnlockedOneIsAPracticeRunThatSavesNothing) {
    GameDataDir data;
    auto practice = testsupport::RunGameBinary(
        "--headless --level 4 --seed 2 --data-dir '" + data.str() + "'", data.str() + "-work");
    ASSERT_EQ(practice.exitCode, 0) << practice.err;
    EXPECT_NE(practice.out.find("\"level\":4"), std::string::npos) << practice.out;
    EXPECT_NE(practice.err.find("practice run"), std::string::npos) << practice.err;
    auto after =
        RunScript(data, "wait-scene Camp 5\nexpect-text levelTxt \"Level 1\"\nexpect-text coinCount \"0\"\n");
    EXPECT_EQ(after.exitCode, 0) << after.err;
}
