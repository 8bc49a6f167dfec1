// The balance simulator: its policy files, its level rows, the difficulty band, and a short run through the
// real game.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "desktop/SimPolicy.h"
#include "desktop/Simulator.h"
#include "support/GameProcess.h"

using desktop::SimLevelRow;
using desktop::SimPolicy;

namespace {

std::vector<SimLevelRow> Curve(const std::vector<float>& wallLeft) {
    std::vector<SimLevelRow> rows;
    for (size_t i = 0; i < wallLeft.size(); ++i) {
        SimLevelRow r;
        r.level = static_cast<int>(i) + 1;
        r.boss = r.level % 10 == 0;
        r.attempts = 1;
        r.wins = 1;
        r.wallLeft = wallLeft[i];
        rows.push_back(r);
    }
    return rows;
}

} // namespace

// The shipped reference policy is the one the game plays without --policy: a change to one is a change to
// both.
TEST(SimPolicy, ShippedReferenceFileIsTheBuiltInPlayer) {
    SimPolicy file;
    std::string error;
    ASSERT_TRUE(SimPolicy::Load(std::string(CD_TEST_DIR) + "/../policies/reference.policy", file, error))
        << error;
    const SimPolicy built = SimPolicy::Reference();
    EXPECT_EQ(file.name, built.name);
    EXPECT_EQ(file.offlineHours, built.offlineHours);
    EXPECT_EQ(file.keepCoins, built.keepCoins);
    EXPECT_EQ(file.weights, built.weights);
    EXPECT_EQ(file.talents, built.talents);
    EXPECT_EQ(file.goldMine, built.goldMine);
    EXPECT_EQ(file.buyAutoBattle, built.buyAutoBattle);
    EXPECT_EQ(file.maxAttempts, built.maxAttempts);
}

TEST(SimPolicy, ReadsSettingsAndKeepsTheReferenceForTheRest) {
    SimPolicy p;
    std::string error;
    ASSERT_TRUE(SimPolicy::Parse("# towers only\nweights = tower 2, wall 0.5  # the rest never\n"
                                 "keep_coins = 300\n\ntalents = 3 1\n",
                                 p, error))
        << error;
    EXPECT_EQ(p.keepCoins, 300);
    EXPECT_EQ(p.Weight("tower"), 2.0);
    EXPECT_EQ(p.Weight("wall"), 0.5);
    EXPECT_EQ(p.Weight("hero"), 0.0);
    EXPECT_EQ(p.talents, (std::vector<int>{3, 1}));
    EXPECT_EQ(p.offlineHours, SimPolicy::Reference().offlineHours);
}

TEST(SimPolicy, MalformedLinesAreNamedWithTheirNumber) {
    struct Case {
        const char* text;
        const char* says;
    };
    const Case cases[] = {
        {"keep_coins 5", "line 1: expected \"name = value\""},
        {"\nweights = wall one", "line 2: the weight of wall must be a number above 0"},
        {"weights = moat 1", "unknown spending kind \"moat\""},
        {"weights = wall 1, wall 2", "weights names wall twice"},
        {"weights = wall 0", "the weight of wall must be a number above 0"},
        {"talents = 1 9", "talents expects talent ids from 1 to 8"},
        {"offline_hours = -1", "offline_hours expects hours"},
        {"max_attempts = 0", "max_attempts expects a whole number from 1 to 100"},
        {"gold_mine = maybe", "gold_mine expects yes or no"},
        {"keep_coins = 1\nkeep_coins = 2", "line 2: \"keep_coins\" is set twice"},
        {"speed = 2", "unknown setting \"speed\""},
        {"keep_coins =", "\"keep_coins\" has no value"},
    };
    for (const Case& c : cases) {
        SimPolicy p;
        std::string error;
        EXPECT_FALSE(SimPolicy::Parse(c.text, p, error)) << c.text;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.text << " gave: " << error;
    }
}

TEST(SimLevelRow, CsvLineReadsBackAndOtherLinesDoNot) {
    SimLevelRow r;
    r.level = 40;
    r.boss = true;
    r.attempts = 2;
    r.wins = 1;
    r.replays = 1;
    r.wallLeft = 0.625f;
    r.battleSeconds = 71.5f;
    r.coinsEarned = 12345678901;
    r.coinsSpent = 400;
    r.diamondsEarned = 3;
    r.diamondsSpent = 2;
    r.playerLevel = 29;
    r.unitsPlaced = 7;
    r.wallLevel = 33;
    r.archerLevel = 41;
    SimLevelRow back;
    ASSERT_TRUE(SimLevelRow::FromCsv(r.CsvLine(), back));
    EXPECT_EQ(back.CsvLine(), r.CsvLine());
    EXPECT_FALSE(SimLevelRow::FromCsv(SimLevelRow::CsvHeader(), back));
    EXPECT_FALSE(SimLevelRow::FromCsv("40,1,2", back));
}

TEST(SimBands, OnlyLevelsThatJumpAgainstTheirNeighboursAreRough) {
    // A smooth fall from full to a third.
    std::vector<float> smooth;
    for (int i = 0; i < 30; ++i)
        smooth.push_back(1.0f - i * 0.02f);
    EXPECT_TRUE(desktop::RoughLevels(Curve(smooth)).empty());

    std::vector<float> spike = smooth;
    spike[14] = 0.2f; // level 15 nearly falls between easy neighbours
    EXPECT_EQ(desktop::RoughLevels(Curve(spike)), std::vector<int>{15});

    std::vector<float> boss = smooth;
    boss[19] = smooth[19] - 0.45f; // level 20, a boss level, may be this much harder
    EXPECT_TRUE(desktop::RoughLevels(Curve(boss)).empty());

    std::vector<SimLevelRow> attempts = Curve(smooth);
    attempts[5].attempts = 3; // two more than every neighbour
    EXPECT_EQ(desktop::RoughLevels(attempts), std::vector<int>{6});
}

TEST(SimBands, TheMeanCurveAveragesLuckAndKeepsTheWorstAttempts) {
    std::vector<float> a(12, 0.8f), b(12, 0.8f);
    a[5] = 0.2f; // one run's bad battle at level 6...
    b[5] = 1.0f; // ...the other run's easy one
    std::vector<SimLevelRow> ra = Curve(a), rb = Curve(b);
    rb.pop_back(); // the second run stopped a level early
    ra[2].coinsEarned = 100;
    rb[2].coinsEarned = 300;
    rb[3].attempts = 3;
    rb[7].wins = 0;
    const std::vector<SimLevelRow> mean = desktop::MeanCurve({ra, rb});
    ASSERT_EQ(mean.size(), 11u);
    EXPECT_FLOAT_EQ(mean[5].wallLeft, 0.6f);
    EXPECT_EQ(mean[3].attempts, 3);
    EXPECT_EQ(mean[2].coinsEarned, 200);
    EXPECT_EQ(mean[7].wins, 0);
    EXPECT_EQ(mean[9].boss, ra[9].boss);
    EXPECT_EQ(desktop::RoughLevels(Curve(a)), std::vector<int>{6});
    EXPECT_EQ(desktop::RoughLevels(mean), std::vector<int>{4}); // the attempts jump stays visible
    EXPECT_TRUE(desktop::MeanCurve({}).empty());
}

TEST(SimRange, LevelsAndSeedsReadAsRanges) {
    int a = 0, b = 0;
    std::string error;
    EXPECT_TRUE(desktop::ParseRange("3-30", 150, a, b, error));
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 30);
    EXPECT_TRUE(desktop::ParseRange("7", 150, a, b, error));
    EXPECT_EQ(a, 7);
    EXPECT_EQ(b, 7);
    for (const char* bad : {"0-3", "5-2", "1-151", "a-b", "", "-3", "1--2"})
        EXPECT_FALSE(desktop::ParseRange(bad, 150, a, b, error)) << bad;
}

// Two seeds of one policy: both runs, then the band and the picture of their mean curve.
TEST(SimEndToEnd, SeveralSeedsAlsoReportAndDrawTheirMeanCurve) {
    testsupport::GameDataDir dir;
    const std::string out = dir.str() + "/out";
    testsupport::GameRun run =
        testsupport::RunGameBinary("sim --levels 1-3 --seed 1-2 --out '" + out + "'", dir.str() + "-work");
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("== reference-s2"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("== reference, the mean of 2 runs (3 levels reached by all"), std::string::npos)
        << run.out;
    EXPECT_TRUE(std::filesystem::file_size(out + "/reference-mean.png") > 1000);
}

// The reference player from a fresh record through the real game: the levels are won in order, the coins
// the battles bring are spent through the camp (the wall and the archers rise), and the files appear.
TEST(SimEndToEnd, PlaysTheFirstLevelsSpendsAndWritesTheCsvAndThePlot) {
    testsupport::GameDataDir dir;
    const std::string out = dir.str() + "/out";
    testsupport::GameRun run =
        testsupport::RunGameBinary("sim --levels 1-4 --out '" + out + "'", dir.str() + "-work");
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("== reference-s1"), std::string::npos) << run.out;
    std::ifstream csv(out + "/reference-s1/levels.csv");
    std::string line;
    std::getline(csv, line);
    EXPECT_EQ(line, SimLevelRow::CsvHeader());
    std::vector<SimLevelRow> rows;
    while (std::getline(csv, line)) {
        SimLevelRow r;
        ASSERT_TRUE(SimLevelRow::FromCsv(line, r)) << line;
        rows.push_back(r);
    }
    ASSERT_EQ(rows.size(), 4u);
    int64_t spent = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].level, static_cast<int>(i) + 1);
        EXPECT_EQ(rows[i].wins, 1);
        EXPECT_GT(rows[i].coinsEarned, 0);
        spent += rows[i].coinsSpent;
    }
    EXPECT_GT(spent, 0);
    EXPECT_GT(rows.back().archerLevel, rows.front().archerLevel);
    EXPECT_TRUE(std::filesystem::file_size(out + "/reference-s1/curve.png") > 1000);

    // A policy file that does not read stops the simulator before anything is played.
    const std::string bad = dir.str() + "-work/bad.policy";
    std::ofstream(bad) << "weights = moat 1\n";
    run = testsupport::RunGameBinary("sim --policy '" + bad + "' --out '" + out + "'", dir.str() + "-work");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("bad.policy, line 1: unknown spending kind \"moat\""), std::string::npos)
        << run.err;
}
