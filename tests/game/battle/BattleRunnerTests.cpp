/*
 * Checks the edges of the headless battle run: the JSON summary it prints, the levels it refuses
 * and the command-line flags that select it. No battle is played to its end here; the summary is
 * filled in by hand, and PlayBattle is called only with levels it must turn down.
 */
#include <gtest/gtest.h>

#include <CLI/CLI.hpp>

#include <string>
#include <vector>

#include "desktop/BattleRunner.h"
#include "desktop/CommandLine.h"
#include "tests/engine/io/TempDataDir.h"

namespace {

TEST(BattleSummaryTest, TheSummaryIsOneJsonLineWithTheFieldsInOrder) {
    // The values are picked to show the rounding: seconds keep three decimals (83.4166667 becomes
    // 83.417), health and statistics two (1234.5678 becomes 1234.57). A whole float keeps its .0,
    // as in 1440.0.
    desktop::BattleSummary s;
    s.level = 12;
    s.win = true;
    s.seconds = 83.4166667f;
    s.frames = 5125;
    s.enemiesCreated = 17;
    s.enemiesKilled = 17;
    s.wallHp = 1234.5678f;
    s.wallMaxHp = 1440;
    s.rewardCoins = 210;
    s.coins = 1310;
    s.diamonds = 4;
    s.contracts = 1;
    s.playerLevel = 9;
    s.stats = {{2, 900.25f, 0.75f}, {30001, 300.0833f, 0.2500001f}};
    s.casts = {{30001, 3}, {30003, 1}};
    EXPECT_EQ(
        s.ToJson(),
        R"({"level":12,"result":"win","seconds":83.417,"frames":5125,"enemiesCreated":17,"enemiesKilled":17,)"
        R"("wallHp":1234.57,"wallMaxHp":1440.0,"rewardCoins":210,"coins":1310,"diamonds":4,"contracts":1,)"
        R"("playerLevel":9,"stats":[{"id":2,"val":900.25,"rate":0.75},{"id":30001,"val":300.08,"rate":0.25}],)"
        R"("casts":[{"id":30001,"count":3},{"id":30003,"count":1}]})");
    s.win = false;
    s.stats.clear();
    const std::string lost = s.ToJson();
    EXPECT_NE(lost.find(R"("result":"lose")"), std::string::npos);
    // An empty list is still written as [], so the field is present in each summary.
    EXPECT_NE(lost.find(R"("stats":[])"), std::string::npos);
    EXPECT_EQ(lost.find('\n'), std::string::npos);
}

using BattleRunnerTest = testutil::TempDataDir;

TEST_F(BattleRunnerTest, ALevelOutsideTheGameIsRefusedWithAReason) {
    // 0 and 151 lie just outside the two ends of the range.
    for (int level : {0, -3, 151}) {
        desktop::BattleRunOptions options;
        options.level = level;
        std::string error;
        EXPECT_FALSE(desktop::PlayBattle(options, &error)) << level;
        EXPECT_NE(error.find("outside 1-150"), std::string::npos) << error;
    }
}

struct FlagCase {
    std::vector<std::string> args;
    bool ok;
};

TEST(BattleFlagsTest, LevelTakesARangeAutoAndSeedAreTaken) {
    const FlagCase cases[] = {
        {{"--headless", "--level", "7", "--auto", "--seed", "42"}, true},
        {{"--headless", "--level", "150"}, true},
        {{"--headless", "--level", "151"}, false},
        {{"--headless", "--level", "0"}, false},
        {{"--headless", "--level", "ten"}, false},
        {{"--level", "3"}, true}, // watched in a window
        {{"--headless", "--levels", "3"}, false},
    };
    for (const FlagCase& c : cases) {
        // Parsing writes into options, so each case gets a fresh pair and sees nothing of the one
        // before.
        CLI::App app;
        desktop::Options options;
        desktop::AddOptions(app, options);
        // CLI11 takes a vector of arguments in reverse order, last one first, hence the reverse
        // iterators.
        std::vector<std::string> args(c.args.rbegin(), c.args.rend());
        bool ok = true;
        try {
            app.parse(args);
        } catch (const CLI::ParseError&) {
            ok = false;
        }
        // The shortest case has two arguments, so args[1] exists in each of them, but args[2] has
        // to be checked.
        EXPECT_EQ(ok, c.ok) << c.args[1] << " " << (c.args.size() > 2 ? c.args[2] : "");
    }
    CLI::App app;
    desktop::Options options;
    desktop::AddOptions(app, options);
    // Already written in reverse; it reads as --headless --level 7 --auto --seed 42.
    std::vector<std::string> args{"42", "--seed", "--auto", "7", "--level", "--headless"};
    app.parse(args);
    // Has to hold before the next check dereferences the optional.
    ASSERT_TRUE(options.level);
    EXPECT_EQ(*options.level, 7);
    EXPECT_TRUE(options.autoBattle);
    EXPECT_EQ(options.seed.value_or(0), 42u);
}

} // namespace
