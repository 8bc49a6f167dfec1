/*
 * Plays battles from hand-made waves and checks who wins, when the result window opens and what is
 * paid. A test loads its waves, adds a wall, steps until the wanted enemies exist, then kills
 * units and gives the battle a few frames to react. Winning needs both an empty field and a
 * finished wave routine, so many checks turn on the creating flag. Coins, diamonds and experience
 * live in shared managers and are therefore compared as differences, and listeners on
 * GameEndDialog::onShow are removed before the locals they capture go away.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/ContentFault.h"
#include "game/player/CurrencyManager.h"
#include "tests/game/battle/fixtures/BattleFixture.h"

namespace battle_test {
namespace {

using BattleResultTest = BattleTest;

// The last two numbers are the experience and the coins that a kill pays, here 3 and 4.
const KindSpec kDot{20001, "FixtureDot", 50, 3, 4};

TEST_F(BattleResultTest, KillingTheFieldWhileAWaveIsPendingDoesNotWin) {
    // The 20 is the wait in seconds before the next wave, which leaves time to empty the field
    // while that wave is still due.
    LoadBattle({Wave(2, kDot, 20), Wave(1, kDot)});
    AddWall();
    ASSERT_TRUE(RunUntil([&] { return battle->enemiesCreated == 2; }, 5));
    Frames(2);
    for (SoldierBase* s : LiveEnemies())
        Kill(s);
    Frames(5);
    // The field is empty, but the wave routine is still running, and that alone holds back the
    // win.
    EXPECT_FALSE(battle->IsGameEnd());
    EXPECT_TRUE(battle->creating);
    // The last wave comes and its death ends the battle.
    ASSERT_TRUE(RunUntil([&] { return battle->enemiesCreated == 3; }, 25));
    Frames(2);
    for (SoldierBase* s : LiveEnemies())
        Kill(s);
    ASSERT_TRUE(RunUntil([&] { return battle->IsGameEnd(); }, 1));
    EXPECT_TRUE(battle->playerWin);
}

TEST_F(BattleResultTest, TheWallFallingLosesEvenWithNoEnemyLeft) {
    LoadBattle({Wave(1, kDot, 30), Wave(1, kDot)});
    SoldierBase* wall = AddWall(100);
    ASSERT_TRUE(RunUntil([&] { return battle->enemiesCreated == 1; }, 5));
    // With the first wave dead and the second 30 s away, only the wall's death is left to decide
    // the battle.
    for (SoldierBase* s : LiveEnemies())
        Kill(s);
    Frames(3);
    ASSERT_TRUE(LiveEnemies().empty());
    std::vector<GameEndDialogContext> shown;
    auto token = GameEndDialog::onShow.Subscribe([&](const GameEndDialogContext& c) { shown.push_back(c); });
    Kill(wall);
    ASSERT_TRUE(RunUntil([&] { return battle->IsGameEnd(); }, 1));
    EXPECT_FALSE(battle->playerWin);
    // The pending wave never comes (the result window has come and gone meanwhile).
    Frames(60 * 35);
    // At 60 frames a second the run above covers 35 s, longer than the 30 s wait, so a wave that
    // was still scheduled would have shown up in the count.
    EXPECT_EQ(battle->enemiesCreated, 1);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_FALSE(shown[0].IsWin);
    GameEndDialog::onShow.Unsubscribe(token);
}

TEST_F(BattleResultTest, TheResultWindowOpensTwoSecondsAfterTheResultAndOnlyOnce) {
    LoadBattle({Wave(1, kDot, 0)});
    AddWall();
    // Waiting for creating to clear makes the kill below the event that decides the battle.
    ASSERT_TRUE(RunUntil([&] { return battle->enemiesCreated == 1 && !battle->creating; }, 5));
    int shown = 0;
    auto token = GameEndDialog::onShow.Subscribe([&](const GameEndDialogContext&) { ++shown; });
    for (SoldierBase* s : LiveEnemies())
        Kill(s);
    ASSERT_TRUE(RunUntil([&] { return battle->IsGameEnd(); }, 1));
    const float decided = engine::Time::time();
    // A second decision with the other result changes nothing.
    battle->GameOver(false, false, false);
    EXPECT_TRUE(battle->playerWin);
    ASSERT_TRUE(RunUntil([&] { return shown > 0; }, 5));
    // The tolerance of two steps allows for the timer and RunUntil noticing the moment a frame
    // late.
    EXPECT_NEAR(engine::Time::time() - decided, 2.0f, 2 * engine::World::kFixedStep);
    Frames(200);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(GameEndDialog::Showing()->dialogContext.IsWin);
    // One fixture enemy was killed, worth 4 coins.
    EXPECT_EQ(GameEndDialog::Showing()->dialogContext.RewardCoins, 4);
    GameEndDialog::onShow.Unsubscribe(token);
}

TEST_F(BattleResultTest, TheLastEnemyDyingDuringTheFinalWaitStillWins) {
    // Nobody dies after the waves end here, so the end of the wave routine itself has to see the empty field.
    const KindSpec big{40001, "FixtureFoot", 50, 0, 0};
    LoadBattle({Wave(1, big, -1, true)});
    AddWall();
    ASSERT_TRUE(RunUntil([&] { return battle->enemiesCreated == 1; }, 5));
    // The enemy is there, yet the routine has not ended, so the kill below falls inside the final
    // wait.
    ASSERT_TRUE(battle->creating);
    for (SoldierBase* s : LiveEnemies())
        Kill(s);
    ASSERT_TRUE(RunUntil([&] { return battle->IsGameEnd(); }, 3));
    EXPECT_TRUE(battle->playerWin);
}

TEST_F(BattleResultTest, ALastBombGoblinBlowingUpOnTheWallWins) {
    // The goblin tells the controller of its end before its object is gone, so that check must already see
    // it as dead: nothing else would decide the battle afterwards.
    LoadBattle({Wave(1, {20011, "BombGoblin", 50, 3, 4}, 0)});
    SoldierBase* wall = AddWall();
    ASSERT_TRUE(RunUntil([&] { return battle->enemiesCreated == 1 && !battle->creating; }, 5));
    ASSERT_FALSE(battle->IsGameEnd());
    const std::vector<SoldierBase*> live = LiveEnemies();
    ASSERT_EQ(live.size(), 1u);
    SoldierBase* goblin = live[0];
    // Target and state are set by hand, so the goblin blows up at once and the test does not
    // depend on its walk to the wall.
    goblin->SetEnemy(wall);
    goblin->SetState(ERoleState::Attacking);
    goblin->Attack(Damage{});
    ASSERT_TRUE(RunUntil([&] { return battle->IsGameEnd(); }, 1));
    EXPECT_TRUE(battle->playerWin);
    // Blowing itself up counts as a kill, just as dying to the player's side does.
    EXPECT_EQ(battle->enemiesKilled, 1);
}

// Enemies that never came are not beaten: no result, nothing paid, and the content is reported as broken.
TEST_F(BattleResultTest, ABattleWhoseEnemiesCannotBeCreatedIsNeverWon) {
    struct Case {
        const char* name;
        std::vector<WavePosData> waves;
        const char* fault;
    };
    const Case cases[] = {
        {"no template", {Wave(2, {20001, "NoSuchUnit", 50, 3, 4}, 0)}, "Prefabs/Units/NoSuchUnit"},
        {"one of two groups", {Wave(1, kDot, 0), Wave(1, {20001, "NoSuchUnit", 50, 3, 4})}, "NoSuchUnit"},
        {"no groups", {}, "level 1 has no enemies"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fault stays recorded until it is cleared, so one left by the previous case would
        // satisfy the checks of this one.
        engine::ContentFault::Clear();
        // Assigning the new world directly would build it while the old one is still alive, and
        // GameObject::Create is not told which of them to use.
        world_.reset();
        world_ = std::make_unique<engine::World>();
        // The new world has none of the objects made in the old one, so the timers are created
        // again before the battle loads.
        engine::GameObject::Create("timers")->AddComponent<TimerMono>();
        LoadBattle(c.waves);
        AddWall();
        int shown = 0;
        auto token = GameEndDialog::onShow.Subscribe([&](const GameEndDialogContext&) { ++shown; });
        const int diamonds = CurrencyManager::Instance().Diamond();
        ASSERT_TRUE(RunUntil([&] { return battle->startBattle && !battle->creating; }, 10));
        // In the case with one good group this empties the field after the waves are over, the
        // very situation that wins an ordinary battle.
        for (SoldierBase* s : LiveEnemies())
            Kill(s);
        Frames(60 * 5);
        EXPECT_FALSE(battle->IsGameEnd());
        EXPECT_EQ(shown, 0);
        EXPECT_EQ(CurrencyManager::Instance().Diamond(), diamonds);
        EXPECT_TRUE(engine::ContentFault::Any());
        EXPECT_NE(engine::ContentFault::Message().find(c.fault), std::string::npos)
            << engine::ContentFault::Message();
        GameEndDialog::onShow.Unsubscribe(token);
    }
    // Keeps the faults caused on purpose here from reaching later tests.
    engine::ContentFault::Clear();
}

TEST_F(BattleResultTest, TheUnitsHearTheResultEachTime) {
    LoadBattle({Wave(2, kDot, 0)});
    SoldierBase* wall = AddWall();
    wall->StartBattle();
    ASSERT_TRUE(RunUntil([&] { return !battle->creating; }, 5));
    // The first argument is the result, so this is a loss with enemies still alive; units on both
    // sides have to end up in the End state.
    battle->GameOver(false, false, false);
    Frames(2);
    for (SoldierBase* s : LiveEnemies())
        EXPECT_EQ(s->State(), ERoleState::End);
    EXPECT_EQ(wall->State(), ERoleState::End);
}

struct RewardCase {
    float killCoin;
    float coinRate;
    int coins;
};

// BattleTest already brings in the test base class, so only the parameter interface is added;
// TestWithParam would bring in that base a second time.
class KillRewardTest : public BattleTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(KillRewardTest, AKillPaysItsCoinsTimesTheRateTruncatedAndItsExperience) {
    const RewardCase c = GetParam();
    // The second wave keeps the battle open, so the difference in coins holds the pay for one kill
    // and nothing from a result.
    LoadBattle({Wave(1, {20001, "FixtureDot", 50, 10, c.killCoin}, 0), Wave(1, kDot, 60)});
    AddWall();
    ASSERT_TRUE(RunUntil([&] { return battle->enemiesCreated == 1; }, 5));
    battle->killCoinRate = c.coinRate;
    battle->killExpRate = 1.5f;
    const int coinsBefore = CurrencyManager::Instance().Coins();
    const float expBefore = PlayerExpManager::Instance().GetExp();
    for (SoldierBase* s : LiveEnemies())
        Kill(s);
    Frames(3);
    EXPECT_EQ(CurrencyManager::Instance().Coins() - coinsBefore, c.coins);
    EXPECT_EQ(battle->rewardCoins, c.coins);
    EXPECT_EQ(battle->enemiesKilled, 1);
    // 10 experience at a rate of 1.5 gives 15, whatever the coin values of the case are.
    EXPECT_FLOAT_EQ(PlayerExpManager::Instance().GetExp() - expBefore, 15);
    EXPECT_FALSE(battle->IsGameEnd());
}

// Fractions are cut off, not rounded: 2.9 pays 2, 10 * 1.25 = 12.5 pays 12, 3 * 1.5 = 4.5 pays 4,
// and 0.5 pays nothing.
INSTANTIATE_TEST_SUITE_P(Rates, KillRewardTest,
                         ::testing::Values(RewardCase{2.9f, 1, 2}, RewardCase{10, 1.25f, 12},
                                           RewardCase{3, 1.5f, 4}, RewardCase{0.5f, 1, 0}));

TEST_F(BattleResultTest, APlayerSideDeathPaysNothing) {
    LoadBattle({Wave(1, kDot, 60), Wave(1, kDot)});
    AddWall();
    ASSERT_TRUE(RunUntil([&] { return battle->startBattle; }, 2));
    // The false at the end puts the unit on the player's side. Its kind is worth 9 coins, so a
    // payment made by mistake would show.
    SoldierBase* friendUnit = SoldierUtil::CreateSoldier(engine::Vector3(0, 0, -30), root->transform(),
                                                         Kind({20001, "FixtureDot", 20, 7, 9}), false);
    friendUnit->isTarget = true;
    friendUnit->StartBattle();
    const int coinsBefore = CurrencyManager::Instance().Coins();
    Kill(friendUnit);
    Frames(3);
    EXPECT_EQ(CurrencyManager::Instance().Coins(), coinsBefore);
    EXPECT_EQ(battle->rewardCoins, 0);
    EXPECT_FALSE(BattleManager::Contains(battle->defenceSoldiers, friendUnit));
}

TEST_F(BattleResultTest, DamageStatisticsCloseWithTheResult) {
    LoadBattle({Wave(1, kDot, 0)});
    AddWall();
    ASSERT_TRUE(RunUntil([&] { return battle->startBattle; }, 2));
    ASSERT_TRUE(UnitHooks::addStats);
    UnitHooks::addStats(true, 30001, 30, 0);
    UnitHooks::addStats(true, 2, 10, 0);
    UnitHooks::addStats(false, 20001, 5, 0);
    // The entries are in, but the figures can be read only once the result is known.
    EXPECT_TRUE(BattleStatsMagr::GetData(true, EStatsType::Atk).empty());
    battle->GameOver(true, false, false);
    const auto self = BattleStatsMagr::GetData(true, EStatsType::Atk);
    ASSERT_EQ(self.size(), 2u);
    // The rate is a share of the unit's own side: 30 of 30 + 10 is 0.75. The other side has a
    // single entry, which gets 1.
    EXPECT_FLOAT_EQ(self.at(30001).rate, 0.75f);
    EXPECT_FLOAT_EQ(self.at(2).val, 10);
    EXPECT_FLOAT_EQ(BattleStatsMagr::GetData(false, EStatsType::Atk).at(20001).rate, 1);
}

} // namespace
} // namespace battle_test
