#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "desktop/BattleRunner.h"
#include "engine/core/Application.h"
#include "tests/engine/io/TempDataDir.h"

// Regression runs of whole battles with the shipped content: the printed summary of a level played with the
// new player's record and a fixed seed must match the file kept in tests/golden. A change that alters an
// outcome rewrites the file in the same commit: run with CD_UPDATE_GOLDEN=1 and commit the result.
namespace {

struct GoldenCase {
    int level;
    uint32_t seed;
};

std::string GoldenPath(int level) {
    return engine::Application::contentPath() + "/../tests/golden/level_" + std::to_string(level) + ".json";
}

class GoldenRunTest : public testutil::TempDataDir, public ::testing::WithParamInterface<GoldenCase> {};

// The content the runs need is still being written: until every unit kind has a template, a run reports
// the missing templates (or the missing wall) and the comparison cannot be made.
bool ContentMissing(const std::string& error) {
    return error.find("unit templates missing") != std::string::npos ||
           error.find("no castle wall") != std::string::npos;
}

TEST_P(GoldenRunTest, TheSummaryMatchesTheKeptFile) {
    const GoldenCase c = GetParam();
    desktop::BattleRunOptions options;
    options.level = c.level;
    options.seed = c.seed;
    std::string error;
    auto summary = desktop::PlayBattle(options, &error);
    if (!summary && ContentMissing(error))
        GTEST_SKIP() << error;
    ASSERT_TRUE(summary) << error;
    const std::string line = summary->ToJson() + "\n";
    const std::string path = GoldenPath(c.level);
    if (const char* update = std::getenv("CD_UPDATE_GOLDEN"); update && std::string(update) == "1") {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << line;
        return;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << "no golden file " << path << "; this run printed:\n" << line;
    std::stringstream kept;
    kept << in.rdbuf();
    EXPECT_EQ(line, kept.str());
}

INSTANTIATE_TEST_SUITE_P(Levels, GoldenRunTest,
                         ::testing::Values(GoldenCase{1, 11}, GoldenCase{10, 12}, GoldenCase{50, 13}));

using BattleDeterminismRunTest = testutil::TempDataDir;

TEST_F(BattleDeterminismRunTest, TheSameSeedPlaysTheSameBattle) {
    desktop::BattleRunOptions options;
    options.level = 3;
    options.seed = 99;
    std::string error;
    auto first = desktop::PlayBattle(options, &error);
    if (!first && ContentMissing(error))
        GTEST_SKIP() << error;
    ASSERT_TRUE(first) << error;
    // A fresh data directory, so the second run starts from the same record.
    TearDown();
    SetUp();
    auto second = desktop::PlayBattle(options, &error);
    ASSERT_TRUE(second) << error;
    EXPECT_EQ(first->stateHash, second->stateHash);
    EXPECT_EQ(first->ToJson(), second->ToJson());
}

} // namespace
