#include <gtest/gtest.h>
#include <sqlite3.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>

#include "game/player/PlayerData.h"

namespace {

namespace fs = std::filesystem;

struct GameRun {
    int exitCode = -1;
    std::string err;
};

// The town through the real game: scripted taps on the camp, the town's build point and the town dialogs,
// a battle and the way home, then a second start of the game on the same data directory.
class TownScript : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("cd-town-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        SeedPlayer();
    }
    void TearDown() override { fs::remove_all(dir); }

    // A player at level 12 (the town switch shows from 11) with a castle at level 20 (one build point
    // open), coins for a building, and the one-time guides already seen.
    void SeedPlayer() {
        PlayerData record;
        record.SetDefaultData();
        for (HeroData& h : record.heroes)
            if (h.heroId == 1)
                h.lv = 20;
        std::ofstream((dir / "data" / "PlayerData.json").string()) << record.ToJson();
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir / "data" / "prefs.sqlite").string().c_str(), &db), SQLITE_OK);
        const char* sql =
            "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);"
            "INSERT INTO prefs VALUES ('current_max_level', 0, 12), ('Coins', 0, 50000),"
            "('start_game_guide', 0, 1), ('archer_guide', 0, 1), ('wall_guide', 0, 1), ('town_guide', 0, 1),"
            "('gear_guide', 0, 1), ('fail_guide', 0, 1);";
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }

    GameRun Play(const std::string& name, const std::string& script) {
        const fs::path file = dir / (name + ".txt");
        std::ofstream(file.string()) << script;
        const fs::path errFile = dir / (name + ".err");
        const std::string cmd = std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '") + CD_BINARY +
                                "' --headless --seed 5 --data-dir '" + (dir / "data").string() +
                                "' --script '" + file.string() + "' >/dev/null 2>'" + errFile.string() + "'";
        GameRun r;
        const int status = std::system(cmd.c_str());
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream in(errFile.string());
        r.err.assign(std::istreambuf_iterator<char>(in), {});
        return r;
    }

    fs::path dir;
};

TEST_F(TownScript, ABuildingBoughtInTheTownStaysThroughABattleAndARestart) {
    const GameRun first = Play("build", R"(
wait 1
tap townBtn
wait 1
tap Pos101
wait-dialog TownSelectDialog 2
wait 0.5
tap Card_Repairer
wait-dialog TownDetailDialog 2
wait 0.5
tap BuyButton
wait-for Pos101/Repairer 2
tap TownDetailDialog/Frame/CloseButton
wait 0.5
tap TownSelectDialog/Frame/CloseButton
wait 0.5
tap townBtn
wait 1
tap startBtn
wait-scene EnemyAttack 5
wait 3
key Space
wait-dialog GamePauseDialog 2
tap HomeButton
wait-scene Camp 10
wait 1
tap townBtn
wait 1
wait-for Pos101/Repairer 2
)");
    ASSERT_EQ(first.exitCode, 0) << first.err;

    const GameRun second = Play("again", R"(
wait 1
tap townBtn
wait 1
wait-for Pos101/Repairer 2
tap Pos101
wait-dialog TownSelectDialog 2
wait 0.5
tap Card_Repairer
wait-dialog TownDetailDialog 2
wait 0.5
expect-text TownDetailDialog/Frame/LevelText Lv.1
wait-for RemoveButton 1
)");
    EXPECT_EQ(second.exitCode, 0) << second.err;
}

} // namespace
