/*
 * Checks a key-value store kept in an SQLite database through its static interface. Writes stay
 * pending until Save or a close of the stores commits them, so the tests look from two sides:
 * through PlayerPrefs, which sees pending values, and from the file, which shows only committed
 * ones. CloseStores stands for a restart, because the next access has to open the file again.
 * Damaged files, failed saves, a changed data directory and the write-ahead log are covered too.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

#include "engine/io/DiskThread.h"
#include "engine/io/TempDataDir.h"
#include "engine/prefs/PlayerPrefs.h"

using engine::PlayerPrefs;

namespace {

// One number from the file as another reader sees it (only committed values); -1 when it cannot be read.
int QueryInt(const std::string& file, const char* sql) {
    sqlite3* db = nullptr;
    int value = -1;
    // SQLite can hand back a handle even when opening fails, so the close below runs on both
    // paths; closing a null handle or finalizing a null statement does nothing.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            value = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return value;
}

class PlayerPrefsTest : public testutil::TempDataDir {
protected:
    // Gives -1 rather than 0 when the file or the table is missing, so a count of 0 also proves
    // that the table exists.
    int CommittedRows() { return QueryInt(PlayerPrefs::FilePath(), "SELECT COUNT(*) FROM prefs"); }
};

TEST_F(PlayerPrefsTest, TypedValuesSurviveARestart) {
    // Keys that would break SQL built from text must be stored as plain keys.
    const std::string nastyKey = "x'); DROP TABLE prefs; --";
    // The smallest int is written as a subtraction because 2147483648 does not fit an int literal.
    PlayerPrefs::SetInt("Coins", -2147483647 - 1);
    // 12.375 is 12 + 3/8, exact in binary, so the comparison after the restart needs no tolerance.
    PlayerPrefs::SetFloat("player_exp", 12.375f);
    PlayerPrefs::SetString("LAUNCHER_KEYWORD", "金币 \"quoted\"\nline");
    PlayerPrefs::SetInt(nastyKey, 7);
    ASSERT_TRUE(PlayerPrefs::Save());
    CloseStores();

    EXPECT_EQ(PlayerPrefs::GetInt("Coins", 5), -2147483647 - 1);
    EXPECT_EQ(PlayerPrefs::GetFloat("player_exp", 0), 12.375f);
    EXPECT_EQ(PlayerPrefs::GetString("LAUNCHER_KEYWORD", ""), "金币 \"quoted\"\nline");
    EXPECT_EQ(PlayerPrefs::GetInt(nastyKey, 0), 7);
    EXPECT_TRUE(PlayerPrefs::HasKey("Coins"));
}

TEST_F(PlayerPrefsTest, MissingKeyOrOtherKindGivesTheDefault) {
    PlayerPrefs::SetFloat("f", 1.5f);
    PlayerPrefs::SetString("s", "12");
    EXPECT_EQ(PlayerPrefs::GetInt("absent", 42), 42);
    EXPECT_EQ(PlayerPrefs::GetInt("f", 3), 3);
    // Text is not parsed as a number: "12" read as an int gives the default 4, not 12.
    EXPECT_EQ(PlayerPrefs::GetInt("s", 4), 4);
    EXPECT_EQ(PlayerPrefs::GetFloat("s", 0.5f), 0.5f);
    EXPECT_EQ(PlayerPrefs::GetString("f", "d"), "d");
    // Writing another kind under a key replaces the value.
    PlayerPrefs::SetInt("f", 9);
    EXPECT_EQ(PlayerPrefs::GetInt("f", 0), 9);
    // An int is not widened to a float either, so the stored 9 reads as the default -1.
    EXPECT_EQ(PlayerPrefs::GetFloat("f", -1), -1);
}

TEST_F(PlayerPrefsTest, OnlySaveCommitsToTheFile) {
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetInt("b", 2);
    EXPECT_EQ(CommittedRows(), 0);
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(CommittedRows(), 2);

    PlayerPrefs::DeleteKey("a");
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    // A deletion is pending just like a write: HasKey no longer finds the key while the file still
    // holds both rows.
    EXPECT_EQ(CommittedRows(), 2);
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(CommittedRows(), 1);

    // DeleteAll and the write after it go into one commit, and their order counts: "b" goes, "c"
    // stays, which leaves one row.
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt("c", 3);
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(CommittedRows(), 1);
    CloseStores();
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    EXPECT_EQ(PlayerPrefs::GetInt("c", 0), 3);
}

TEST_F(PlayerPrefsTest, ClosingSavesPendingChanges) {
    PlayerPrefs::SetInt("Diamond", 11);
    CloseStores();
    EXPECT_EQ(PlayerPrefs::GetInt("Diamond", 0), 11);
}

TEST_F(PlayerPrefsTest, DamagedDatabaseIsMovedAsideAndTheStoreStartsEmpty) {
    const std::string garbage = "this is not a database file, but it is long enough to look like one........";
    WriteFile(PlayerPrefs::FilePath(), garbage);

    // This read comes first because it is what makes the store open the file and find the damage.
    EXPECT_EQ(PlayerPrefs::GetInt("Coins", 0), 0);
    auto aside = FilesWith(".corrupt");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadFile(aside[0]), garbage);

    PlayerPrefs::SetInt("Coins", 5);
    ASSERT_TRUE(PlayerPrefs::Save());
    CloseStores();
    EXPECT_EQ(PlayerPrefs::GetInt("Coins", 0), 5);
    EXPECT_EQ(ReadFile(aside[0]), garbage);
}

TEST_F(PlayerPrefsTest, FailedSaveKeepsTheOldValuesOnDiskAndTheNewOnesPending) {
    PlayerPrefs::SetInt("Coins", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    const auto size = std::filesystem::file_size(PlayerPrefs::FilePath());
    PlayerPrefs::SetInt("Coins", 2);
    PlayerPrefs::SetString("big", std::string(64 * 1024, 'x'));
    {
        // The limit is the file's present size and lasts only for this block, so the same pending
        // changes can be saved once it ends.
        testutil::FileSizeLimit limit(size);
        EXPECT_FALSE(PlayerPrefs::Save());
    }
    EXPECT_EQ(Committed("Coins"), "1");
    EXPECT_EQ(PlayerPrefs::GetInt("Coins", 0), 2);
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(Committed("Coins"), "2");
    CloseStores();
    EXPECT_EQ(PlayerPrefs::GetString("big", "").size(), 64u * 1024);
}

TEST_F(PlayerPrefsTest, ChangingTheDataDirectorySavesToTheOldOne) {
    PlayerPrefs::SetInt("level", 4);
    const std::string other = Path("other");
    std::filesystem::create_directory(other);
    // The pending "level" must be committed to the old directory before the path changes;
    // otherwise it would be lost or turn up in the new one.
    engine::Application::SetPersistentDataPath(other);
    EXPECT_FALSE(PlayerPrefs::HasKey("level"));
    engine::Application::SetPersistentDataPath(dir);
    EXPECT_EQ(PlayerPrefs::GetInt("level", 0), 4);
}

} // namespace

namespace {

// A long write-ahead log is copied into the database after a commit - on the disk thread when the game runs
// one, which then also restarts the log so the game's next commit does not wait for that flush - and
// quitting leaves the log for the next start instead of copying it then.
TEST_F(PlayerPrefsTest, ALongLogIsCopiedIntoTheDatabaseAndQuittingLeavesItForTheNextStart) {
    // The pass without the thread must come first: user_version is stored in the database file, so
    // a value left by the other pass would break the check for zero.
    for (bool diskThread : {false, true}) {
        SCOPED_TRACE(diskThread ? "with the disk thread" : "without it");
        if (diskThread)
            engine::DiskThread::Start();
        const std::string file = PlayerPrefs::FilePath();
        // Each pass fills with its own letter, so a record left from the first pass cannot satisfy
        // the second.
        const std::string big(64 * 1024, diskThread ? 't' : 'n');
        // 80 commits of a little over 64 KiB push more than 5 MB through the log, while only three
        // keys stay live.
        for (int i = 0; i < 80; ++i) {
            PlayerPrefs::SetString("record" + std::to_string(i % 3), big + std::to_string(i));
            ASSERT_TRUE(PlayerPrefs::Save());
        }
        // The commits went on while the disk thread copied; once they pause, the next commit's copy is whole.
        engine::DiskThread::Wait();
        PlayerPrefs::SetInt("Coins", 41);
        ASSERT_TRUE(PlayerPrefs::Save());
        engine::DiskThread::Wait();
        EXPECT_GE(std::filesystem::file_size(file), 3 * big.size()) << "the log was not copied";
        EXPECT_EQ(QueryInt(file, "PRAGMA user_version") > 0, diskThread)
            << "the log's restart is the disk thread's";

        PlayerPrefs::SetInt("Coins", 42);
        // Coins 42 was never saved, so this close has to commit it. SQLite normally copies and
        // removes the log when the last connection closes; a log that still has content shows that
        // this was skipped.
        CloseStores();
        EXPECT_GT(std::filesystem::file_size(file + "-wal"), 0u) << "quitting copied the log";
        EXPECT_EQ(PlayerPrefs::GetInt("Coins", 0), 42);
        const std::string last = PlayerPrefs::GetString("record2", "");
        // The last i below 80 with i % 3 == 2 is 77, so that write must win.
        EXPECT_TRUE(last == big + "77") << "record2 holds " << last.size() << " characters ending in "
                                        << last.substr(last.size() < 2 ? 0 : last.size() - 2);
        engine::DiskThread::Stop();
        PlayerPrefs::DeleteAll();
        ASSERT_TRUE(PlayerPrefs::Save());
    }
}

} // namespace
