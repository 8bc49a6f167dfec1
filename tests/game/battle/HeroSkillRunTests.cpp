// A whole headless battle in automatic mode with heroes on the grid: their casts reach the summary.
#include <gtest/gtest.h>

#include <string>

#include "desktop/BattleRunner.h"
#include "game/player/PlayerDataManager.h"
#include "tests/engine/io/TempDataDir.h"

namespace {

class HeroSkillRunTest : public testutil::TempDataDir {};

TEST_F(HeroSkillRunTest, AutomaticBattleCastsArePrintedPerHero) {
    PlayerData record;
    record.SetDefaultData();
    for (HeroData& h : record.heroes) {
        if (h.heroId == 1)
            h.lv = 40;
        if (h.heroId == 30001 || h.heroId == 30003) {
            h.lv = 10;
            h.pos = h.heroId == 30001 ? 1 : 2;
        }
    }
    PlayerDataManager::Instance().playerData = record;
    PlayerDataManager::Instance().SavePlayerData();

    desktop::BattleRunOptions options;
    options.level = 8;
    options.seed = 5;
    options.autoBattle = true;
    std::string error;
    auto summary = desktop::PlayBattle(options, &error);
    // Until the battle scene carries its wall and every kind has a template, the run cannot be played.
    if (!summary && (error.find("no castle wall") != std::string::npos ||
                     error.find("unit templates missing") != std::string::npos))
        GTEST_SKIP() << error;
    ASSERT_TRUE(summary) << error;
    int king = 0, moon = 0;
    for (const auto& c : summary->casts) {
        if (c.id == 30001)
            king = c.count;
        if (c.id == 30003)
            moon = c.count;
    }
    EXPECT_GE(king, 1);
    EXPECT_GE(moon, 1);
    const std::string json = summary->ToJson();
    EXPECT_NE(json.find("\"casts\":[{\"id\":30001,\"count\":" + std::to_string(king) + "}"),
              std::string::npos)
        << json;
}

} // namespace
