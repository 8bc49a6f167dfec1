/*
 * Runs waves of fixture enemies through a battle and checks how many are created, how long the
 * gaps between them are, where they stand and what the HUD shows. A test passes its waves to
 * LoadBattle, steps the simulation with RunUntil until a condition holds, and then reads the
 * battle, its attackSoldiers list or FixtureSoldier::startTimes. Gaps are differences between
 * neighbouring start times, so their bounds allow a few fixed steps of slack. Waits and positions
 * are partly random, which is why most checks are ranges and one test compares runs by seed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/Slider.h"
#include "tests/game/battle/fixtures/BattleFixture.h"

namespace battle_test {
namespace {

using WaveTest = BattleTest;

// Both kinds share the id 20001 and differ only in the template named, so a test picks one or the
// other for its size.
const KindSpec kFoot{20001, "FixtureFoot"};
// No collider: radius 0, so a unit adds no wait of its own and the gaps between spawns are the pauses.
const KindSpec kDot{20001, "FixtureDot"};

TEST_F(WaveTest, TheHudCountsEveryUnitOfEveryWaveDownAsItIsCreated) {
    LoadBattle({Wave(3, kFoot, 0.5f), Wave(5, kFoot, 0.5f), Wave(1, kFoot)});
    BattleCanvas* hud = BattleCanvas::Instance();
    ASSERT_TRUE(hud->waveInfo) << "the scene's HUD has its wave bar";
    // The bar's maximum is filled in while the battle runs, not by LoadBattle, so it has to be
    // waited for.
    ASSERT_TRUE(RunUntil([&] { return hud->WaveInfoBar().maxValue > 0; }, 2));
    // 3 + 5 + 1 = 9: the total covers all waves from the start, not just the current one.
    EXPECT_EQ(hud->waveInfo->maxValue(), 9);
    EXPECT_EQ(battle->enemiesPlanned, 9);
    ASSERT_TRUE(RunUntil([&] { return battle->enemiesCreated == 1; }, 2));
    // The bar shows the units still to come, 9 - 1 = 8, and reaches 0 when the last one is
    // created.
    EXPECT_EQ(hud->waveInfo->value(), 8);
    ASSERT_TRUE(RunUntil([&] { return !battle->creating; }, 30));
    EXPECT_EQ(battle->enemiesCreated, 9);
    EXPECT_EQ(hud->waveInfo->value(), 0);
    EXPECT_EQ(LiveEnemies().size(), 9u);
    // The computer's side list holds every created enemy once.
    EXPECT_EQ(battle->attackSoldiers.size(), 9u);
}

TEST_F(WaveTest, UnitsWaitByTheirSizeAndBossesLonger) {
    // A unit of radius 0.5 waits 0.6 to 0.75 s before the next; a boss of the same size 0.9 to 1.125 s.
    LoadBattle({Wave(4, kFoot, 0), Wave(3, kFoot, -1, true)}, 80);
    ASSERT_TRUE(RunUntil([&] { return !battle->creating; }, 30));
    const auto& t = FixtureSoldier::startTimes;
    ASSERT_EQ(t.size(), 7u);
    const float frame = engine::World::kFixedStep;
    // Gaps 1 to 3 lie inside the first wave and gaps 5 and 6 inside the boss wave. Gap 4 spans the
    // change of wave, pause included, so neither loop checks it.
    for (size_t i = 1; i < 4; ++i) {
        EXPECT_GE(t[i] - t[i - 1], 0.6f - frame) << i;
        EXPECT_LE(t[i] - t[i - 1], 0.75f + 2 * frame) << i;
    }
    for (size_t i = 5; i < 7; ++i) {
        EXPECT_GE(t[i] - t[i - 1], 0.9f - frame) << i;
        EXPECT_LE(t[i] - t[i - 1], 1.125f + 2 * frame) << i;
    }
}

struct PauseCase {
    int level;
    // A negative value, whether -1 or -5, leaves the pause to the level's band. The value 4 is
    // used as it is, at level 10 as well as at level 80.
    float nextInterval;
    float lo;
    float hi;
};

class WavePauseTest : public BattleTest, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(WavePauseTest, ThePauseAfterAWaveComesFromTheDataOrTheLevelBand) {
    const PauseCase c = GetParam();
    LoadBattle({Wave(1, kDot, c.nextInterval), Wave(1, kDot)}, c.level);
    ASSERT_TRUE(RunUntil([&] { return FixtureSoldier::startTimes.size() == 2; }, 10));
    const float gap = FixtureSoldier::startTimes[1] - FixtureSoldier::startTimes[0];
    const float frame = engine::World::kFixedStep;
    EXPECT_GE(gap, c.lo - frame);
    EXPECT_LE(gap, c.hi + 3 * frame);
}

INSTANTIATE_TEST_SUITE_P(ByDataAndBand, WavePauseTest,
                         ::testing::Values(PauseCase{80, 4, 4, 4}, PauseCase{10, 4, 4, 4},
                                           PauseCase{25, -1, 0.2f, 1.0f}, PauseCase{40, -1, 0, 0.5f},
                                           PauseCase{60, -1, 0, 0.2f}, PauseCase{80, -1, 0, 0.01f},
                                           PauseCase{80, -5, 0, 0.01f}));

TEST_F(WaveTest, TheBandRangesFollowTheLevel) {
    const std::pair<float, float> expected[] = {{0.2f, 1.0f}, {0.2f, 1.0f}, {0, 0.5f}, {0, 0.5f},
                                                {0, 0.2f},    {0, 0.2f},    {0, 0.01f}};
    // Levels on both sides of each band edge: 29 and 30, 50 and 51, 70 and 71.
    const int levels[] = {1, 29, 30, 50, 51, 70, 71};
    for (size_t i = 0; i < std::size(levels); ++i)
        EXPECT_EQ(EnemyAttackBattleMag::BandPauseRange(levels[i]), expected[i]) << levels[i];
}

TEST_F(WaveTest, NoPauseFollowsTheLastWave) {
    LoadBattle({Wave(1, kDot, 0), Wave(1, kDot, 30)});
    ASSERT_TRUE(RunUntil([&] { return FixtureSoldier::startTimes.size() == 2; }, 5));
    // The last wave's long pause would keep the battle creating for 30 s.
    Frames(3);
    EXPECT_FALSE(battle->creating);
}

TEST_F(WaveTest, BossesStandAtTheCentreThenAlternateLeftAndRight) {
    const KindSpec boss{40001, "FixtureDot"};
    LoadBattle({Wave(1, boss, 0, true), Wave(1, boss, 0, true), Wave(1, boss, 0, true)});
    ASSERT_TRUE(RunUntil([&] { return !battle->creating; }, 10));
    std::vector<float> xs;
    // Reading the bosses as first, second and third relies on attackSoldiers keeping the order of
    // creation.
    for (const auto& ref : battle->attackSoldiers)
        xs.push_back(ref.get()->transform()->localPosition().x);
    ASSERT_EQ(xs.size(), 3u);
    const float w = battle->width;
    EXPECT_FLOAT_EQ(xs[0], 0);
    EXPECT_NEAR(xs[1], -w / 6, 1e-5f);
    EXPECT_NEAR(xs[2], w / 6, 1e-5f);
    EXPECT_TRUE(battle->isBossLevel);
    ASSERT_TRUE(BattleCanvas::Instance()->bossHP && BattleCanvas::Instance()->waveInfo);
    // One bar holds the health of all three bosses, 3 x 50 = 150, and the wave bar is hidden.
    EXPECT_EQ(BattleCanvas::Instance()->bossHP->maxValue(), 3 * 50);
    EXPECT_FALSE(BattleCanvas::Instance()->waveInfo->gameObject()->activeSelf());
}

TEST_F(WaveTest, OrdinaryUnitsSpreadOverTheWholeSpawnLine) {
    LoadBattle({Wave(40, kDot, 0)});
    ASSERT_TRUE(RunUntil([&] { return !battle->creating; }, 30));
    // Both start beyond any spawn position, so the first unit sets them both.
    float lo = 1e9f, hi = -1e9f;
    for (const auto& ref : battle->attackSoldiers) {
        const engine::Vector3 p = ref.get()->transform()->localPosition();
        lo = std::min(lo, p.x);
        hi = std::max(hi, p.x);
        EXPECT_EQ(p.z, 0);
        EXPECT_EQ(ref.get()->transform()->parent(), battle->spawnTran.get());
    }
    EXPECT_GE(lo, -battle->width / 2);
    EXPECT_LE(hi, battle->width / 2);
    EXPECT_LT(lo, -1.5f);
    EXPECT_GT(hi, 1.5f);
}

TEST_F(WaveTest, AKindWithoutATemplateIsLeftOutAndTheRestStillCome) {
    LoadBattle({Wave(2, {20002, "NoSuchTemplate"}, 0), Wave(2, kDot)});
    ASSERT_TRUE(RunUntil([&] { return !battle->creating; }, 10));
    // The planned count keeps the two units that have no template, so created can end below
    // planned. Waiting for the counts to meet would never finish here; creating is what tells the
    // end.
    EXPECT_EQ(battle->enemiesPlanned, 4);
    EXPECT_EQ(battle->enemiesCreated, 2);
}

} // namespace
} // namespace battle_test

namespace battle_test {
namespace {

std::vector<float> SpawnXs(EnemyAttackBattleMag* battle) {
    std::vector<float> xs;
    for (const auto& ref : battle->attackSoldiers)
        xs.push_back(ref.get()->transform()->localPosition().x);
    return xs;
}

TEST_F(WaveTest, TheSameSeedSpawnsTheSameWaves) {
    auto play = [this](uint32_t seed) {
        // The test framework has already run SetUp once and will run TearDown at the end, so each
        // play closes the previous battle first and leaves its own open. The calls stay paired.
        TearDown();
        SetUp();
        // Seeding after SetUp and just before loading keeps random numbers drawn during set-up
        // from shifting the sequence.
        engine::Random::InitState(seed);
        LoadBattle({Wave(6, kFoot), Wave(6, kFoot)}, 20);
        EXPECT_TRUE(RunUntil([&] { return !battle->creating; }, 30));
        return std::make_pair(SpawnXs(battle), FixtureSoldier::startTimes);
    };
    const auto a = play(5);
    const auto b = play(5);
    const auto c = play(6);
    EXPECT_EQ(a, b);
    EXPECT_NE(a.first, c.first);
}

} // namespace
} // namespace battle_test
