/*
 * Checks that saves asked for during a frame are gathered into one write at its end, while saves
 * outside a frame are written at once. A store that counts its writes shows the queue's timing,
 * retries and failure notices; the real preference and encrypted stores show what reaches the
 * disk. The last test kills a child process between or during frames and compares its files with
 * the frames it had reported.
 */
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/World.h"
#include "engine/io/SaveQueue.h"
#include "engine/io/TempDataDir.h"
#include "engine/prefs/EncryptedStore.h"
#include "engine/prefs/PlayerPrefs.h"

using engine::SaveQueue;

namespace {

// A store that counts its writes and fails while asked to.
struct CountingStore {
    // Cleared by a successful write alone, so a store whose write failed stays due for another
    // try.
    bool dirty = false;
    bool fail = false;
    int writes = 0;
    int id = 0;
    CountingStore() {
        // The callbacks capture `this`, so the object must stay where it is until the destructor
        // unregisters it.
        id = SaveQueue::Register({"counting.dat", [this] { return dirty; },
                                  [this] {
                                      // Counted before the failure check, so `writes` is the
                                      // number of attempts, failed ones included.
                                      ++writes;
                                      if (fail)
                                          return false;
                                      dirty = false;
                                      return true;
                                  }});
    }
    ~CountingStore() { SaveQueue::Unregister(id); }
    void Change() {
        // Set before Save, which outside a frame writes at once and asks whether the store is
        // dirty.
        dirty = true;
        SaveQueue::Save(id);
    }
};

class SaveQueueTest : public testutil::TempDataDir {
protected:
    engine::World world;
    // Runs one frame that does `work` in its update phase.
    void Frame(const std::function<void()>& work) {
        // The system is removed after one step, so `work` runs in this frame only. The frame has
        // ended, its saves included, when this returns.
        int sys = world.AddSystem(engine::FramePhase::AfterUpdate, work);
        world.Step(engine::World::kFixedStep);
        world.RemoveSystem(sys);
    }
};

TEST_F(SaveQueueTest, AFrameWritesEachChangedStoreOnceAtItsEnd) {
    CountingStore store;
    Frame([&] {
        for (int i = 0; i < 50; ++i)
            store.Change();
        EXPECT_EQ(store.writes, 0) << "nothing is written while the frame runs";
    });
    EXPECT_EQ(store.writes, 1);
    Frame([] {});
    EXPECT_EQ(store.writes, 1) << "a frame that changed nothing writes nothing";
    store.Change(); // outside a frame: at once
    EXPECT_EQ(store.writes, 2);
}

// Every kill used to commit the preference database at once (about four fsyncs each).
TEST_F(SaveQueueTest, PreferencesAndTheEncryptedStoreCommitAtTheEndOfTheFrame) {
    Frame([&] {
        for (int coins = 1; coins <= 20; ++coins) {
            engine::PlayerPrefs::SetInt("Coins", coins);
            engine::PlayerPrefs::Save();
        }
        engine::EncryptedStore::SetInt("vibrate_switch", 0);
        engine::EncryptedStore::Flush();
        // Committed reads through a connection of its own, so it cannot see values that are set
        // but not yet committed.
        EXPECT_EQ(Committed("Coins"), std::nullopt);
        EXPECT_FALSE(std::filesystem::exists(engine::EncryptedStore::FilePath()));
    });
    EXPECT_EQ(Committed("Coins"), "20");
    EXPECT_TRUE(std::filesystem::exists(engine::EncryptedStore::FilePath()));
    // A value set without Save is written at the frame's end all the same: nothing earned waits for a
    // later save point.
    Frame([] { engine::PlayerPrefs::SetInt("Diamond", 3); });
    EXPECT_EQ(Committed("Diamond"), "3");
}

TEST_F(SaveQueueTest, ThePreferenceDatabaseRunsInWriteAheadMode) {
    engine::PlayerPrefs::SetInt("Coins", 1);
    // Saving outside a frame commits at once, so the file exists for the read-only open below,
    // which would not create it.
    ASSERT_TRUE(engine::PlayerPrefs::Save());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(engine::PlayerPrefs::FilePath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    // Write-ahead mode is recorded in the database file, so a separate connection can ask for it.
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    // The text belongs to the statement and must be compared before it is finalized.
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "wal");
    sqlite3_finalize(st);
    sqlite3_close(db);
}

TEST_F(SaveQueueTest, AFailedWriteIsToldOnceAndRetriedWithoutHammeringTheDisk) {
    CountingStore store;
    std::vector<std::string> told;
    auto token = SaveQueue::onSaveFailed().Subscribe([&](const std::string& name) { told.push_back(name); });
    store.fail = true;
    Frame([&] { store.Change(); });
    EXPECT_EQ(store.writes, 1);
    EXPECT_FALSE(SaveQueue::AllSaved());
    EXPECT_EQ(SaveQueue::FailedStores(), std::vector<std::string>{"counting.dat"});
    // Each of these frames asks for a save again, yet the count stays at 1: new changes do not
    // shorten the wait after a failure.
    for (int i = 0; i < 10; ++i)
        Frame([&] { store.Change(); });
    EXPECT_EQ(store.writes, 1) << "frames within the retry interval do not try again";
    EXPECT_FALSE(SaveQueue::Flush()) << "a flush point tries at once";
    EXPECT_EQ(store.writes, 2);
    EXPECT_EQ(told, std::vector<std::string>{"counting.dat"}) << "one notice for a run of failures";

    store.fail = false;
    EXPECT_TRUE(SaveQueue::Flush());
    EXPECT_TRUE(SaveQueue::AllSaved());
    EXPECT_TRUE(SaveQueue::FailedStores().empty());
    store.fail = true;
    // No frame is running, so this write is tried and fails at once. The good save before it ended
    // the first run of failures, hence a second notice.
    store.Change();
    EXPECT_EQ(told.size(), 2u) << "a new failure after a good save is told again";
    // The queue is shared by the whole process, so the store is saved before it goes, leaving no
    // failure behind.
    store.fail = false;
    SaveQueue::Flush();
    SaveQueue::onSaveFailed().Unsubscribe(token);
}

} // namespace

namespace {

// The game killed at any moment keeps everything earned in every frame that had ended: a child plays frames
// that each earn a coin and tells the parent after each frame; the parent kills it at a random frame and
// reads the files back.
TEST_F(SaveQueueTest, AKilledGameKeepsWhatEveryEndedFrameEarned) {
    std::srand(static_cast<unsigned>(::getpid()));
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        // An open SQLite connection must not be carried across a fork, so parent and child each
        // open their own.
        CloseStores();
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            engine::World frames;
            for (int n = 1; n < 100000; ++n) {
                int sys = frames.AddSystem(engine::FramePhase::AfterUpdate, [n] {
                    engine::PlayerPrefs::SetInt("Coins", engine::PlayerPrefs::GetInt("Coins", 0) + 1);
                    engine::EncryptedStore::SetInt("earned", n);
                });
                frames.Step(engine::World::kFixedStep);
                frames.RemoveSystem(sys);
                // Sent only after Step returned, so a number in the pipe stands for a frame whose
                // saves are done. So small a pipe write is atomic, and the parent never reads half
                // a number.
                if (::write(fds[1], &n, sizeof n) != sizeof n)
                    break;
            }
            ::_exit(0);
        }
        ::close(fds[1]);
        const int stopAt = 1 + std::rand() % 40;
        int last = 0, n = 0;
        // Ends as well if the child dies early: the parent has closed its own write end, so the
        // read then returns 0.
        while (last < stopAt && ::read(fds[0], &n, sizeof n) == sizeof n)
            last = n;
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(fds[0]);

        auto coins = Committed("Coins");
        ASSERT_TRUE(coins.has_value());
        // At least, not equal: the child plays on until the signal lands. If 17 was the last
        // number read, 19 coins are fine and 16 mean a lost frame.
        EXPECT_GE(std::stoi(*coins), last);
        EXPECT_GE(engine::EncryptedStore::GetInt("earned", 0), last);
        EXPECT_TRUE(FilesWith(".corrupt").empty());
        // The next round goes on from what this one kept.
        CloseStores();
        // Back to zero, or coins left from this round could hide a loss in the next.
        engine::PlayerPrefs::SetInt("Coins", 0);
        engine::EncryptedStore::SetInt("earned", 0);
        ASSERT_TRUE(engine::PlayerPrefs::Save());
        ASSERT_TRUE(engine::EncryptedStore::Flush());
        CloseStores();
    }
}

} // namespace
