#include <gtest/gtest.h>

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
