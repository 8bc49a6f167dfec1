/*
 * Starts the real game again and again on one data directory and kills it with SIGKILL after a
 * random delay, for about six seconds. After each kill the player record must still parse, the
 * preferences database must pass its integrity check, and coins and level must not be lower than
 * in the round before. The level read back is also the one the next run starts at. A last run is
 * left to finish and must exit with 0 and leave no set-aside or half-written files.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <sqlite3.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The game's committed preferences as another reader sees them; false when the database does not open or
// fails its integrity check.
bool ReadPrefs(const fs::path& file, int& coins, int& maxLevel) {
    // A missing row is not a failure: these defaults stay and the result is still true.
    coins = 0;
    maxLevel = 1;
    sqlite3* db = nullptr;
    // Opened for writing because SQLite may have to roll back a journal that the killed process
    // left. Without the create flag, a missing file is an error.
    bool ok = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    auto scalar = [&](const char* sql, std::string& out) {
        sqlite3_stmt* st = nullptr;
        bool got =
            sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW;
        if (got)
            out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        // The text was copied into `out` first, as SQLite's pointer dies with the statement. An
        // unfinalized statement would also keep sqlite3_close from closing the database.
        sqlite3_finalize(st);
        return got;
    };
    std::string text;
    ok = ok && scalar("PRAGMA integrity_check", text) && text == "ok";
    if (ok && scalar("SELECT value FROM prefs WHERE key = 'Coins'", text))
        coins = std::stoi(text);
    if (ok && scalar("SELECT value FROM prefs WHERE key = 'current_max_level'", text))
        maxLevel = std::stoi(text);
    sqlite3_close(db);
    return ok;
}

// Returns the child's pid, or -1 when fork fails. If exec fails, the child leaves through _exit,
// so it never runs on into the test's own code.
pid_t StartGame(const fs::path& dataDir, int level) {
    pid_t pid = ::fork();
    if (pid == 0) {
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        const std::string lv = std::to_string(level);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ::execl(CD_BINARY, CD_BINARY, "--headless", "--level", lv.c_str(), "--data-dir", dataDir.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return pid;
}

} // namespace

// Killing the game at any moment of a run that saves leaves every file whole and holding the old state or
// the new one: nothing earned is lost, nothing is moved aside as damaged at the next start.
TEST(KillAtRandom, EveryFileStaysWholeAndNothingEarnedGoesBack) {
    const fs::path dataDir = fs::temp_directory_path() / ("cd-kill-" + std::to_string(::getpid()));
    fs::remove_all(dataDir);
    const unsigned seed = static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayMs(0, 700);

    int coins = 0, maxLevel = 1, kills = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(6);
    while (std::chrono::steady_clock::now() < until) {
        pid_t pid = StartGame(dataDir, maxLevel);
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
        ::kill(pid, SIGKILL);
        // The kill takes effect asynchronously, so the files are read only once the child has been
        // reaped. A run that ended by itself before the signal is not counted as a kill.
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (WIFSIGNALED(status))
            ++kills;

        // An early kill can come before the first save, so a missing file is accepted.
        if (fs::exists(dataDir / "PlayerData.json")) {
            std::ifstream in(dataDir / "PlayerData.json");
            EXPECT_TRUE(nlohmann::json::accept(in)) << "a torn player record";
        }
        if (fs::exists(dataDir / "prefs.sqlite")) {
            int nowCoins = 0, nowLevel = 1;
            ASSERT_TRUE(ReadPrefs(dataDir / "prefs.sqlite", nowCoins, nowLevel));
            EXPECT_GE(nowCoins, coins) << "coins went back";
            EXPECT_GE(nowLevel, maxLevel) << "level progress went back";
            coins = nowCoins;
            // The cap limits both the next start level and the floor: after reading 151, the next
            // round starts at 150 and requires at least 150.
            maxLevel = std::min(nowLevel, 150);
        }
    }
    // A run to the end reads everything the killed ones left.
    pid_t pid = StartGame(dataDir, maxLevel);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (const auto& entry : fs::directory_iterator(dataDir)) {
        EXPECT_EQ(entry.path().string().find(".corrupt"), std::string::npos) << entry.path();
        EXPECT_EQ(entry.path().string().find(".tmp."), std::string::npos) << entry.path();
        EXPECT_EQ(entry.path().string().find(".pending."), std::string::npos) << entry.path();
    }
    // Guards against a pass in which no run was actually interrupted.
    EXPECT_GT(kills, 0);
    fs::remove_all(dataDir);
}
