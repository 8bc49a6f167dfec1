/*
 * Runs AtomicFile and Quarantine against real files in a data directory made anew for each test.
 * Failures come from real causes: a file size limit, a FIFO, a mode of 0, a pending file deleted
 * under the writer. A second fixture turns on background flushing and can block the disk thread,
 * which opens the gap between a write being accepted and being put in place. The recovery tests
 * fill that gap with a killed process or handmade pending files, then check what the next start
 * puts in place.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <future>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/io/AtomicFile.h"
#include "engine/io/DiskThread.h"
#include "engine/io/Quarantine.h"
#include "engine/io/SaveQueue.h"
#include "engine/io/TempDataDir.h"

using engine::AtomicFile;
using engine::Quarantine;

namespace {

// Starts no background flush, so the tests on it expect the file itself to hold the new content as
// soon as Write returns.
class AtomicFileTest : public testutil::TempDataDir {};

TEST_F(AtomicFileTest, WritesWholeContentWithModeAndLeavesNoTemporaryFile) {
    const std::string path = Path("save.json");
    ASSERT_TRUE(AtomicFile::Write(path, "first", 0600));
    // A shorter file with mode 0600 is already there, so the checks below show that content and
    // mode both come from this call: the default gives 0644, not the mode of the file replaced.
    ASSERT_TRUE(AtomicFile::Write(path, "second, longer text"));
    EXPECT_EQ(ReadFile(path), "second, longer text");
    EXPECT_EQ(Mode(path), 0644u);
    EXPECT_TRUE(FilesWith(".tmp").empty());

    auto read = AtomicFile::Read(path);
    EXPECT_TRUE(read.ok());
    EXPECT_EQ(read.text, "second, longer text");
}

TEST_F(AtomicFileTest, FailedWriteKeepsTheOldFile) {
    const std::string path = Path("save.json");
    ASSERT_TRUE(AtomicFile::Write(path, "old content"));
    {
        // The limit holds for the whole process, so the inner block ends it before the checks.
        // 4096 bytes cannot fit in 4, so the write fails partway and must clean up after itself.
        testutil::FileSizeLimit limit(4);
        EXPECT_FALSE(AtomicFile::Write(path, std::string(4096, 'x')));
    }
    EXPECT_EQ(ReadFile(path), "old content");
    EXPECT_TRUE(FilesWith(".tmp").empty());
}

TEST_F(AtomicFileTest, WriteIntoMissingDirectoryFails) {
    EXPECT_FALSE(AtomicFile::Write(Path("no/such/dir/file"), "x"));
}

TEST_F(AtomicFileTest, ReadTellsMissingFromUnreadable) {
    EXPECT_EQ(AtomicFile::Read(Path("absent")).status, AtomicFile::ReadStatus::Missing);
    // A directory exists but has no text to give, so it counts as Unreadable, not Missing. The
    // empty file below is a good read: empty text alone does not mean that there was no file.
    std::filesystem::create_directory(Path("a-directory"));
    EXPECT_EQ(AtomicFile::Read(Path("a-directory")).status, AtomicFile::ReadStatus::Unreadable);
    WriteFile(Path("empty"), "");
    auto empty = AtomicFile::Read(Path("empty"));
    EXPECT_TRUE(empty.ok());
    EXPECT_EQ(empty.text, "");
}

// Reading a FIFO used to hang start-up and a link to /dev/zero to abort: only bounded regular files are read.
TEST_F(AtomicFileTest, OnlyRegularFilesWithinTheCapAreRead) {
    // Nothing opens the FIFO for writing, so a plain blocking open for reading would wait here for
    // ever.
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", Path("zero-link"));
    {
        std::ofstream big(Path("big"), std::ios::binary);
        // Seeking to the cap and putting one byte makes the file exactly one byte too long,
        // without writing the megabytes before it.
        big.seekp(static_cast<std::streamoff>(AtomicFile::kMaxReadBytes));
        big.put('x');
    }
    WriteFile(Path("small"), "fits");
    // Each row gives a file, the cap to read it with and a part of the expected error. The last
    // row has 4 bytes against a cap of 3, which shows that the cap passed in is used and not just
    // the default.
    struct Case {
        const char* name;
        size_t cap;
        const char* why;
    } cases[] = {
        {"fifo", AtomicFile::kMaxReadBytes, "not a regular file"},
        {"zero-link", AtomicFile::kMaxReadBytes, "not a regular file"},
        {"big", AtomicFile::kMaxReadBytes, "larger than 16 MiB"},
        {"small", 3, "larger than"},
    };
    for (const Case& c : cases) {
        auto read = AtomicFile::Read(Path(c.name), c.cap);
        EXPECT_EQ(read.status, AtomicFile::ReadStatus::Unreadable) << c.name;
        EXPECT_NE(read.error.find(c.why), std::string::npos) << c.name << ": " << read.error;
        // CheckReadable answers with the objection, or an empty string for none, and must refuse
        // whatever Read refuses. An absent file draws no objection, as the last check shows.
        EXPECT_NE(AtomicFile::CheckReadable(Path(c.name), c.cap), "") << c.name;
    }
    EXPECT_TRUE(AtomicFile::Read(Path("small")).ok());
    EXPECT_EQ(AtomicFile::CheckReadable(Path("small")), "");
    EXPECT_EQ(AtomicFile::CheckReadable(Path("absent")), "");
}

TEST_F(AtomicFileTest, PermissionDeniedIsUnreadableWithItsReason) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads files of any mode";
    // Mode 0 does not hinder TearDown: deleting a file needs write permission on its directory,
    // not on the file.
    WriteFile(Path("locked"), "secret");
    ::chmod(Path("locked").c_str(), 0);
    auto read = AtomicFile::Read(Path("locked"));
    EXPECT_EQ(read.status, AtomicFile::ReadStatus::Unreadable);
    EXPECT_NE(read.error.find("Permission denied"), std::string::npos) << read.error;
}

TEST_F(AtomicFileTest, StaleTemporaryFilesOfAKilledWriteAreRemoved) {
    // Both names end in ".tmp." and six characters, the form that is cleaned up. The suffix
    // "toolong7" has eight, so that file must stay.
    WriteFile(Path("PlayerData.json.tmp.a1B2c3"), "half");
    WriteFile(Path("kvstorage.dat.tmp.XyZ123"), "half");
    // Not the writer's: a different suffix length, or the player's own file.
    WriteFile(Path("notes.tmp.toolong7"), "mine");
    WriteFile(Path("PlayerData.json"), "{}");
    auto removed = AtomicFile::RemoveStaleTemporaries(dir);
    EXPECT_EQ(removed.size(), 2u);
    EXPECT_TRUE(FilesWith(".tmp.a1B2c3").empty());
    EXPECT_TRUE(FilesWith(".tmp.XyZ123").empty());
    EXPECT_EQ(FilesWith("notes.tmp").size(), 1u);
    EXPECT_TRUE(AtomicFile::Exists(Path("PlayerData.json")));
}

TEST_F(AtomicFileTest, MoveAsideKeepsEveryDamagedCopy) {
    const std::string path = Path("PlayerData.json");
    WriteFile(path, "damaged one");
    // Moving the file away frees the path, so the same name can be damaged again. The second copy
    // needs a name of its own, or it would replace the first.
    const std::string first = Quarantine::MoveAside(path, "test file");
    WriteFile(path, "damaged two");
    const std::string second = Quarantine::MoveAside(path, "test file");

    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_NE(first, second);
    EXPECT_FALSE(AtomicFile::Exists(path));
    EXPECT_EQ(ReadFile(first), "damaged one");
    EXPECT_EQ(ReadFile(second), "damaged two");
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The next line takes 8 characters, the length of ".corrupt"; the ASSERTs above keep that
    // subtraction from running on an empty name.
    EXPECT_EQ(first.rfind(path + ".", 0), 0u);
    EXPECT_EQ(first.substr(first.size() - 8), ".corrupt");
    EXPECT_EQ(FilesWith(".corrupt").size(), 2u);
}

TEST_F(AtomicFileTest, MoveAsideOfMissingFileDoesNothing) {
    EXPECT_EQ(Quarantine::MoveAside(Path("absent"), "test file"), "");
    EXPECT_TRUE(FilesWith(".corrupt").empty());
}

} // namespace

namespace {

// Writes under the directory flushed on the disk thread. The thread can be held, to stand for a device
// that has not answered yet.
class BackgroundFlushTest : public testutil::TempDataDir {
protected:
    void SetUp() override {
        // The base makes `dir`, so it has to run before the flush is started on it.
        TempDataDir::SetUp();
        AtomicFile::StartBackgroundFlush(dir);
    }
    void TearDown() override {
        // A held disk thread must be let go before the flush is finished, and the flush finished
        // before the base deletes the directory it writes to.
        Release();
        AtomicFile::FinishBackgroundFlush();
        TempDataDir::TearDown();
    }
    // Posts a task that blocks until Release, so flushes posted after it have to wait. The future
    // is shared because that makes the lambda copyable and lets its const call operator wait on
    // it.
    void Hold() {
        auto released = std::make_shared<std::promise<void>>();
        release_ = released;
        engine::DiskThread::Post([future = released->get_future().share()] { future.wait(); });
    }
    // Setting a promise twice throws, so the pointer is cleared after use. That lets a test
    // release the thread itself and TearDown call this again.
    void Release() {
        if (release_)
            release_->set_value();
        release_.reset();
    }
    // Null while the disk thread is not held.
    std::shared_ptr<std::promise<void>> release_;
};

TEST_F(BackgroundFlushTest, ReadsSeeTheNewestWriteAtOnceAndTheFileHoldsItOnceFlushed) {
    const std::string save = Path("PlayerData.json"), store = Path("kvstorage.dat");
    WriteFile(save, "old");
    // Held before the first write, so that no flush can slip in ahead of the checks on the old
    // file.
    Hold();
    ASSERT_TRUE(AtomicFile::Write(save, "first", 0600));
    ASSERT_TRUE(AtomicFile::Write(store, "store"));
    ASSERT_TRUE(AtomicFile::Write(save, "second", 0600));
    EXPECT_EQ(ReadFile(save), "old") << "nothing is put in place before the disk thread flushed it";
    EXPECT_EQ(AtomicFile::Read(save).text, "second");
    EXPECT_TRUE(AtomicFile::Exists(store));
    EXPECT_EQ(AtomicFile::CheckReadable(store), "");
    // The doubled slash must lead to the same waiting write, so paths cannot be matched as plain
    // strings.
    EXPECT_EQ(AtomicFile::Read(dir + "//kvstorage.dat").text, "store") << "another spelling of the file";

    Release();
    // Release only lets the thread go on; the files are certain to be in place after this wait.
    EXPECT_TRUE(AtomicFile::WaitForBackgroundFlush());
    EXPECT_EQ(ReadFile(save), "second");
    EXPECT_EQ(Mode(save), 0600u);
    EXPECT_EQ(ReadFile(store), "store");
    EXPECT_TRUE(FilesWith(".pending.").empty());
    EXPECT_TRUE(FilesWith(".tmp.").empty());
}

TEST_F(BackgroundFlushTest, RemovingAFileDropsItsWritesNotYetInPlace) {
    const std::string cached = Path("answer");
    // The first version is put in place before the hold, so Remove has two things to undo: the
    // file on disk and the "v2" still waiting. If the waiting write stayed, the release would
    // bring the file back.
    ASSERT_TRUE(AtomicFile::Write(cached, "v1"));
    ASSERT_TRUE(AtomicFile::WaitForBackgroundFlush());
    Hold();
    ASSERT_TRUE(AtomicFile::Write(cached, "v2"));
    EXPECT_TRUE(AtomicFile::Remove(cached));
    EXPECT_FALSE(AtomicFile::Exists(cached));
    Release();
    EXPECT_TRUE(AtomicFile::WaitForBackgroundFlush());
    EXPECT_FALSE(AtomicFile::Exists(cached));
    EXPECT_TRUE(FilesWith(".pending.").empty());
}

// A flush that fails (the pending file vanishing stands for a device that lost it) is written again from
// memory; only when that fails too is it told, once, and the old file kept.
TEST_F(BackgroundFlushTest, AFailedFlushIsWrittenAgainAndToldOnlyWhenThatFailsToo) {
    for (bool againFails : {false, true}) {
        SCOPED_TRACE(againFails ? "the second write fails" : "the second write works");
        const std::string save = Path("PlayerData.json");
        WriteFile(save, "old");
        Hold();
        ASSERT_TRUE(AtomicFile::Write(save, std::string(100, 'n')));
        // FilesWith returns a finished list, so deleting here does not disturb a directory walk.
        for (const std::string& pending : FilesWith(".pending."))
            std::filesystem::remove(pending);
        {
            // Optional, so that the limit exists in the failing round alone. It is set before
            // Release and lives until the wait is over, because the second write happens in
            // between: 100 bytes against a limit of 4.
            std::optional<testutil::FileSizeLimit> limit;
            if (againFails)
                limit.emplace(4);
            Release();
            EXPECT_EQ(AtomicFile::WaitForBackgroundFlush(), !againFails);
        }
        const std::string expect = againFails ? "old" : std::string(100, 'n');
        EXPECT_EQ(ReadFile(save), expect);
        // Once the write is given up, reads must go back to the old file and not keep serving the
        // lost content from memory.
        EXPECT_EQ(AtomicFile::Read(save).text, expect);
        // The player hears of it at the end of the next frame, as of any failed save.
        std::vector<std::string> told;
        auto token = engine::SaveQueue::onSaveFailed().Subscribe(
            [&](const std::string& name) { told.push_back(name); });
        // The first frame delivers the notice, and the second shows that it is not repeated.
        engine::SaveQueue::BeginFrame();
        engine::SaveQueue::EndFrame();
        engine::SaveQueue::BeginFrame();
        engine::SaveQueue::EndFrame();
        // The callback holds a reference to `told`, which ends with this round.
        engine::SaveQueue::onSaveFailed().Unsubscribe(token);
        EXPECT_EQ(told,
                  againFails ? std::vector<std::string>{"PlayerData.json"} : std::vector<std::string>{});
        EXPECT_TRUE(AtomicFile::WaitForBackgroundFlush()) << "a failure is told once";
        EXPECT_TRUE(FilesWith(".tmp.").empty());
    }
}

// A game killed right after its writes returned, before the device flushed them: the next start puts the
// newest of each in place.
TEST_F(BackgroundFlushTest, AGameKilledBeforeTheFlushLosesNoWriteAtTheNextStart) {
    const std::string save = Path("PlayerData.json"), store = Path("kvstorage.dat");
    WriteFile(save, "old");
    // Only the calling thread lives on in a forked child, so the flush is finished here and the
    // child starts its own.
    AtomicFile::FinishBackgroundFlush();
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        AtomicFile::StartBackgroundFlush(dir);
        engine::DiskThread::Post([] { ::pause(); }); // the device never answers
        bool ok = AtomicFile::Write(save, "earned 1") && AtomicFile::Write(store, "gear") &&
                  AtomicFile::Write(save, "earned 2");
        // Leaves without running the fixture's TearDown, which would delete the directory the
        // parent still needs. The parent tells this exit from the kill by WIFSIGNALED.
        if (!ok)
            ::_exit(1);
        ::raise(SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child could not write";
    EXPECT_EQ(ReadFile(save), "old");

    auto recovered = AtomicFile::RecoverPending(dir);
    // Three writes were accepted but for two files, and the result counts files: the older save is
    // superseded.
    EXPECT_EQ(recovered.size(), 2u);
    EXPECT_EQ(ReadFile(save), "earned 2");
    EXPECT_EQ(ReadFile(store), "gear");
    EXPECT_TRUE(FilesWith(".pending.").empty());
    // Restores what SetUp made, so that TearDown finishes a flush that is running.
    AtomicFile::StartBackgroundFlush(dir);
}

// What a power cut can leave: pending files the device did not finish. The newest whole one is put in
// place; one whose content does not match its checksum never is.
TEST_F(AtomicFileTest, RecoveryPutsInPlaceOnlyWholePendingWrites) {
    // Names as the writer makes them: order, then the checksum of the content.
    auto pendingOf = [&](const std::string& file, uint64_t order, const std::string& content) {
        // This is 64-bit FNV-1a, with unsigned wrap-around as part of it. It has to agree with the
        // writer's checksum, or recovery would refuse even the whole files. Bytes are taken as
        // unsigned so that values above 127 are not sign-extended.
        uint64_t h = 14695981039346656037ull;
        for (unsigned char c : content)
            h = (h ^ c) * 1099511628211ull;
        // The suffix takes 9 + 16 + 1 + 16 = 42 characters and a terminator, so 64 is enough.
        // Order 7 becomes 0000000000000007.
        char name[64];
        std::snprintf(name, sizeof name, ".pending.%016llx.%016llx", static_cast<unsigned long long>(order),
                      static_cast<unsigned long long>(h));
        return Path(file) + name;
    };
    struct Case {
        const char* what;
        // Entries of `written` and `onDisk` pair up by index, so both need the same length. The
        // name gets the checksum of the first, the file the bytes of the second.
        std::vector<std::pair<uint64_t, std::string>> written; // order, content as written
        std::vector<std::string> onDisk;                       // what the device kept of each
        std::string expect;
    };
    // In the second case order 2 carries the checksum of "version 2" but holds "vers", so it is
    // refused and order 1 wins. In the third nothing whole is left and the old file stays.
    const std::vector<Case> cases = {
        {"the newest is whole", {{1, "v1"}, {2, "v2"}}, {"v1", "v2"}, "v2"},
        {"the newest was cut short", {{1, "v1"}, {2, "version 2"}}, {"v1", "vers"}, "v1"},
        {"the only one is empty", {{7, "v7"}}, {""}, "old"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(Path("save"), "old");
        for (size_t i = 0; i < c.written.size(); ++i)
            WriteFile(pendingOf("save", c.written[i].first, c.written[i].second), c.onDisk[i]);
        WriteFile(Path("notes.pending.mine"), "the player's");
        AtomicFile::RecoverPending(dir);
        EXPECT_EQ(ReadFile(Path("save")), c.expect);
        // Refused pending files are deleted too, not only the one put in place.
        EXPECT_EQ(FilesWith(".pending.").size(), 1u) << "only the file that is not the writer's is left";
    }
}

} // namespace
