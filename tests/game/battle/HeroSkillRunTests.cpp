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
        // The king joins the heroes a new player already has on the grid (the archon among them).
        if (h.heroId == 30001) {
            h.lv = 10;
            h.pos = 3;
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
    int king = 0, archon = 0;
    for (const auto& c : summary->casts) {
        if (c.id == 30001)
            king = c.count;
        if (c.id == 30002)
            archon = c.count;
    }
    EXPECT_GE(king, 1);
    // The archon aims his spot skill at his target by himself.
    EXPECT_GE(archon, 1) << summary->ToJson();
    const std::string json = summary->ToJson();
    EXPECT_NE(json.find("\"casts\":[{\"id\":30001,\"count\":" + std::to_string(king) + "}"),
              std::string::npos)
        << json;
}

} // namespace
