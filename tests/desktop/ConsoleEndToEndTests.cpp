// The developer console through the real game: --dev shows its button, and a command typed into its form
// changes what the camp shows.
#include <gtest/gtest.h>

#include <string>

#include "support/GameProcess.h"

using testsupport::GameDataDir;
using testsupport::RunScript;

TEST(ConsoleEndToEnd, DevRunOpensTheConsoleAndAddsCoinsTheCampShows) {
    GameDataDir data;
    auto run = RunScript(data, R"(
wait-scene Camp 5
wait 0.5
expect-text coinCount "0"
tap OpenButton
wait-for Window 2
tap 增加货币
wait 0.2
tap Coin
tap number
type 750
tap Execution
wait 1.5
expect-text coinCount "750"
tap OpenButton
wait 0.2
tap startBtn
wait-scene EnemyAttack 5
)",
                         "--dev");
    EXPECT_EQ(run.exitCode, 0) << run.err;
}

TEST(ConsoleEndToEnd, WithoutTestModeTheButtonIsNotThere) {
    GameDataDir data;
    auto run = RunScript(data, R"(
wait-scene Camp 5
wait 0.5
tap OpenButton
)");
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_NE(run.err.find("there is no active object \"OpenButton\""), std::string::npos) << run.err;
}
