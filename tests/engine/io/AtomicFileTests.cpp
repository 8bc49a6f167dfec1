#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "engine/io/AtomicFile.h"
#include "engine/io/Quarantine.h"
#include "engine/io/TempDataDir.h"

using engine::AtomicFile;
using engine::Quarantine;

namespace {

class AtomicFileTest : public testutil::TempDataDir {};

TEST_F(AtomicFileTest, WritesWholeContentWithModeAndLeavesNoTemporaryFile) {
    const std::string path = Path("save.json");
    ASSERT_TRUE(AtomicFile::Write(path, "first", 0600));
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
    std::filesystem::create_directory(Path("a-directory"));
    EXPECT_EQ(AtomicFile::Read(Path("a-directory")).status, AtomicFile::ReadStatus::Unreadable);
    WriteFile(Path("empty"), "");
    auto empty = AtomicFile::Read(Path("empty"));
    EXPECT_TRUE(empty.ok());
    EXPECT_EQ(empty.text, "");
}

// Reading a FIFO used to hang start-up and a link to /dev/zero to abort: only bounded regular files are read.
TEST_F(AtomicFileTest, OnlyRegularFilesWithinTheCapAreRead) {
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", Path("zero-link"));
    {
        std::ofstream big(Path("big"), std::ios::binary);
        big.seekp(static_cast<std::streamoff>(AtomicFile::kMaxReadBytes));
        big.put('x');
    }
    WriteFile(Path("small"), "fits");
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
        EXPECT_NE(AtomicFile::CheckReadable(Path(c.name), c.cap), "") << c.name;
    }
    EXPECT_TRUE(AtomicFile::Read(Path("small")).ok());
    EXPECT_EQ(AtomicFile::CheckReadable(Path("small")), "");
    EXPECT_EQ(AtomicFile::CheckReadable(Path("absent")), "");
}

TEST_F(AtomicFileTest, PermissionDeniedIsUnreadableWithItsReason) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads files of any mode";
    WriteFile(Path("locked"), "secret");
    ::chmod(Path("locked").c_str(), 0);
    auto read = AtomicFile::Read(Path("locked"));
    EXPECT_EQ(read.status, AtomicFile::ReadStatus::Unreadable);
    EXPECT_NE(read.error.find("Permission denied"), std::string::npos) << read.error;
}

TEST_F(AtomicFileTest, StaleTemporaryFilesOfAKilledWriteAreRemoved) {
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
    const std::string first = Quarantine::MoveAside(path, "test file");
    WriteFile(path, "damaged two");
    const std::string second = Quarantine::MoveAside(path, "test file");

    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_NE(first, second);
    EXPECT_FALSE(AtomicFile::Exists(path));
    EXPECT_EQ(ReadFile(first), "damaged one");
    EXPECT_EQ(ReadFile(second), "damaged two");
    EXPECT_EQ(first.rfind(path + ".", 0), 0u);
    EXPECT_EQ(first.substr(first.size() - 8), ".corrupt");
    EXPECT_EQ(FilesWith(".corrupt").size(), 2u);
}

TEST_F(AtomicFileTest, MoveAsideOfMissingFileDoesNothing) {
    EXPECT_EQ(Quarantine::MoveAside(Path("absent"), "test file"), "");
    EXPECT_TRUE(FilesWith(".corrupt").empty());
}

} // namespace
