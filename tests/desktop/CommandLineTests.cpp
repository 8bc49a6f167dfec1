#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace {

struct RunResult {
    int exitCode;
    std::string out;
    std::string err;
};

// Runs the built game with the given arguments, capturing both streams.
RunResult RunGame(const std::string& args) {
    auto dir = std::filesystem::temp_directory_path() / ("cd-cli-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string errFile = (dir / "stderr.txt").string();
    std::string cmd = std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '") + CD_BINARY + "' " +
                      args + " 2>'" + errFile + "'";
    RunResult result{-1, {}, {}};
    FILE* pipe = ::popen(cmd.c_str(), "r");
    if (!pipe)
        return result;
    std::array<char, 4096> buffer{};
    size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        result.out.append(buffer.data(), n);
    int status = ::pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (FILE* f = std::fopen(errFile.c_str(), "r")) {
        while ((n = std::fread(buffer.data(), 1, buffer.size(), f)) > 0)
            result.err.append(buffer.data(), n);
        std::fclose(f);
    }
    std::filesystem::remove_all(dir);
    return result;
}

class CommandLine : public ::testing::Test {
protected:
    void SetUp() override {
        dataDir = std::filesystem::temp_directory_path() / ("cd-cli-data-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dataDir);
    }
    void TearDown() override { std::filesystem::remove_all(dataDir); }
    std::filesystem::path dataDir;
};

} // namespace

TEST_F(CommandLine, HeadlessRunOfTheStartUpExitsCleanly) {
    auto r = RunGame("--headless --seconds 2 --seed 3 --data-dir '" + dataDir.string() + "'");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(std::filesystem::is_directory(dataDir)) << "the data directory is made on first run";
    EXPECT_TRUE(std::filesystem::exists(dataDir / "prefs.sqlite"));
}

TEST_F(CommandLine, HelpListsEveryFlag) {
    auto r = RunGame("--help");
    EXPECT_EQ(r.exitCode, 0);
    for (const char* flag : {"--data-dir", "--headless", "--seconds", "--seed"})
        EXPECT_NE(r.out.find(flag), std::string::npos) << flag;
}

TEST_F(CommandLine, BadFlagsGiveOneErrorLineAndTheUsage) {
    for (const char* args : {"--bogus", "--seconds -1", "--seed banana", "--seconds"}) {
        auto r = RunGame(args);
        EXPECT_EQ(r.exitCode, 2) << args;
        ASSERT_FALSE(r.err.empty()) << args;
        EXPECT_EQ(r.err.rfind("castle-defence: ", 0), 0u) << args << ": " << r.err;
        EXPECT_NE(r.err.find("Usage:"), std::string::npos) << args;
    }
}

TEST_F(CommandLine, ADataDirectoryThatCannotBeMadeIsReported) {
    auto r = RunGame("--headless --seconds 1 --data-dir /proc/cd-cannot-exist");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("data directory"), std::string::npos) << r.err;
}

TEST_F(CommandLine, ABattleCutShortBySecondsIsReportedAsUnfinished) {
    auto r = RunGame("--headless --level 1 --seconds 3 --data-dir '" + dataDir.string() + "'");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.empty()) << "no summary for a battle that did not end: " << r.out;
    EXPECT_NE(r.err.find("did not end within 3 game seconds"), std::string::npos) << r.err;
}
