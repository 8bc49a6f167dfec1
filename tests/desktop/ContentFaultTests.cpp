// Broken content through the real game: a copy of the shipped content with one file missing or damaged
// (CASTLE_CONTENT_DIR points the game at it) stops the run with a message naming the file, exit 1, and a
// battle that cannot field its enemies pays nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <stdlib.h>

#include "engine/core/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/player/CPlayerPrefs.h"
#include "game/player/PrefKeys.h"
#include "support/GameProcess.h"

namespace fs = std::filesystem;
using testsupport::GameDataDir;
using testsupport::RunGameBinary;

namespace {

// Reads in binary so that line ends come through unchanged. A file that cannot be opened gives an
// empty string, not an exception.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Replaces whatever the file held. The stream is a temporary that closes at the end of the
// statement, so the text is written out before a game is started on it.
void WriteFile(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// Replaces the first line that starts with `prefix` by `replacement`; the 1-based number of that line.
int ReplaceLine(const fs::path& p, const std::string& prefix, const std::string& replacement) {
    // The whole file is read into memory first because the result goes back to the same path.
    std::istringstream in(ReadFile(p));
    std::string out;
    std::string line;
    int number = 0;
    int found = 0;
    while (std::getline(in, line)) {
        ++number;
        // rfind with position 0 can only match at the start of the line, so this is a "starts
        // with" test. Callers end the prefix with a comma to match the whole first cell: "1,"
        // takes level 1 but not a row starting with "10,".
        if (!found && line.rfind(prefix, 0) == 0) {
            line = replacement;
            found = number;
        }
        out += line + "\n";
    }
    WriteFile(p, out);
    // Stays 0 when no line starts with the prefix; the content is then written back without a
    // replacement.
    return found;
}

// Points the game started by the test at another content folder while it lives.
class ContentDirForGame {
public:
    // The game inherits the variable from the test process, so it must be set before the game
    // starts. The destructor removes the variable instead of restoring an earlier value, so two of
    // these must not overlap: the inner one would end the redirection of the outer one too.
    explicit ContentDirForGame(const std::string& dir) { ::setenv("CASTLE_CONTENT_DIR", dir.c_str(), 1); }
    ~ContentDirForGame() { ::unsetenv("CASTLE_CONTENT_DIR"); }
    ContentDirForGame(const ContentDirForGame&) = delete;
    ContentDirForGame& operator=(const ContentDirForGame&) = delete;
};

// One kind of damage. The expected texts are returned by the function rather than stored beside
// it, since some are known only after the edit, such as the number of the replaced line.
struct BrokenCase {
    const char* name;
    // Damages the copy; returns the texts stderr must hold.
    std::function<std::vector<std::string>(const fs::path& content)> damage;
};

// Gives each case its own full copy of the content, so damage never reaches the shipped folder or
// the next case.
class BrokenContent : public ::testing::TestWithParam<BrokenCase> {
protected:
    void SetUp() override {
        content = data.str() + "-content";
        // A folder left by an interrupted run has to go first: without an overwrite option,
        // copying onto existing files is an error.
        fs::remove_all(content);
        fs::copy(CD_CONTENT_DIR, content, fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(content); }

    // The redirection covers just this one run, since env goes out of scope on return. The data
    // directory is quoted because the arguments are passed as one string.
    testsupport::GameRun Run(const std::string& args) {
        ContentDirForGame env(content.string());
        return RunGameBinary("--headless --data-dir '" + data.str() + "' " + args, data.str() + "-work");
    }
    // What the run left in the player's preferences.
    int Pref(const char* key, int fallback) {
        // Reads the game's preferences from inside the test process by pointing the engine's data
        // path at the game's directory for a moment. The store is closed before the old path is
        // put back, so later reads do not keep using this one.
        const std::string before = engine::Application::persistentDataPath();
        engine::Application::SetPersistentDataPath(data.str());
        const int v = CPlayerPrefs::GetInt(key, fallback);
        engine::PlayerPrefs::Close();
        engine::Application::SetPersistentDataPath(before);
        return v;
    }

    GameDataDir data;
    fs::path content;
};

const BrokenCase kCases[] = {
    {"MissingUnitTable",
     [](const fs::path& c) {
         fs::remove(c / "CSV/SoldierModel.csv");
         return std::vector<std::string>{"CSV/SoldierModel", "the table is missing"};
     }},
    {"MissingEnemyTemplate",
     [](const fs::path& c) {
         fs::remove(c / "Prefabs/Units/Infantry.json");
         return std::vector<std::string>{"Prefabs/Units/Infantry", "no template for unit 20001"};
     }},
    {"MalformedBattleScene",
     [](const fs::path& c) {
         WriteFile(c / "Scenes/EnemyAttack.json", "{\"objects\": [");
         return std::vector<std::string>{"Scenes/EnemyAttack", "not valid JSON"};
     }},
    {"MalformedUnitCell",
     [](const fs::path& c) {
         const int line = ReplaceLine(c / "CSV/SoldierModel.csv", "20001,",
                                      "20001,Infantry,Infantry,Foot soldiers.,Nearest,Melee,far,1.2,2,0");
         return std::vector<std::string>{"CSV/SoldierModel", "\"far\"",
                                         "line " + std::to_string(line) + ", column atkRange"};
     }},
    {"MissingAnimator",
     [](const fs::path& c) {
         fs::remove(c / "Animators/Units/Melee.json");
         return std::vector<std::string>{"Animators/Units/Melee", "no such animator controller"};
     }},
    {"LevelNamingAnUnknownUnit",
     [](const fs::path& c) {
         // The inner quotes keep "2,29999,1" together as one cell in spite of its commas; the
         // message must then name level, group and the unknown id.
         ReplaceLine(c / "Levels/LevelDataModel.csv", "1,", "1,\"2,29999,1\"");
         return std::vector<std::string>{"Levels/LevelDataModel", "level 1, group 1: unknown unit id 29999"};
     }},
};

TEST_P(BrokenContent, ABattleStopsWithTheFileNamedAndPaysNothing) {
    // The damage has to be done before the run, as the game reads the copy when it starts.
    const std::vector<std::string> expected = GetParam().damage(content);
    auto r = Run("--level 1 --seed 1");
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_EQ(r.out, "") << "no summary for a battle that was not played";
    EXPECT_NE(r.err.find("castle-defence: broken content: "), std::string::npos) << r.err;
    for (const std::string& text : expected)
        EXPECT_NE(r.err.find(text), std::string::npos) << text << "\n" << r.err;
    // The fallback is the level a new player has, so this holds both when nothing was stored and
    // when level 1 was stored.
    EXPECT_EQ(Pref(PrefKeys::CurrentMaxLevel, PrefKeys::LevelDefault), 1) << "the level did not advance";
    // With -1 as the fallback, getting -1 back shows that no diamond count was written, not even a
    // zero.
    EXPECT_EQ(Pref(PrefKeys::Diamond, -1), -1) << "no diamond was paid";
}

// The case name becomes the end of the test name, so it must be unique and made of characters
// GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Content, BrokenContent, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Plain start-up (the camp) stops on a broken table as well, and a good copy plays as the shipped content
// does.
TEST(BrokenContentStart, TheCampStopsOnABrokenTableAndAGoodCopyRuns) {
    GameDataDir data;
    const fs::path content = data.str() + "-content";
    fs::remove_all(content);
    fs::copy(CD_CONTENT_DIR, content, fs::copy_options::recursive);
    const std::string args = "--headless --seconds 1 --data-dir '" + data.str() + "'";
    const std::string work = data.str() + "-work";
    {
        ContentDirForGame env(content.string());
        // The untouched copy runs first, which shows that a later exit code of 1 comes from the
        // removed table and not from the copying.
        auto good = RunGameBinary(args, work);
        EXPECT_EQ(good.exitCode, 0) << good.err;
        fs::remove(content / "CSV/HeroSkillModel.csv");
        auto broken = RunGameBinary(args, work);
        EXPECT_EQ(broken.exitCode, 1);
        EXPECT_NE(broken.err.find("CSV/HeroSkillModel: the table is missing"), std::string::npos)
            << broken.err;
    }
    // The block above has ended, so its destructor cannot unset the variable set here.
    ContentDirForGame env("/nonexistent/cd");
    auto nowhere = RunGameBinary(args, work);
    EXPECT_EQ(nowhere.exitCode, 1);
    EXPECT_NE(nowhere.err.find("CASTLE_CONTENT_DIR /nonexistent/cd is not a folder"), std::string::npos)
        << nowhere.err;
    // No fixture cleans up for this test, so it removes its copy itself.
    fs::remove_all(content);
}

} // namespace
