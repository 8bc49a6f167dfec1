#pragma once
// Runs the real game binary for end-to-end tests: with arguments, or with a script against a data directory.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

struct GameRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// A fresh data directory of its own per test, removed afterwards.
class GameDataDir {
public:
    GameDataDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = info ? std::string(info->test_suite_name()) + "-" + info->name() : "run";
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '-';
        path_ =
            std::filesystem::temp_directory_path() / ("cd-e2e-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(path_);
    }
    ~GameDataDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
        std::filesystem::remove_all(path_.string() + "-work", ec);
    }
    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

// Runs the built game with the given arguments (no display, no sound), capturing both streams.
inline GameRun RunGameBinary(const std::string& args, const std::string& workDir) {
    std::filesystem::create_directories(workDir);
    const std::string errFile = workDir + "/stderr.txt";
    const std::string cmd = std::string("env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen "
                                        "SDL_AUDIODRIVER=dummy '") +
                            CD_BINARY + "' " + args + " 2>'" + errFile + "' </dev/null";
    GameRun result;
    FILE* pipe = ::popen(cmd.c_str(), "r");
    if (!pipe)
        return result;
    std::array<char, 4096> buffer{};
    size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        result.out.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream err(errFile);
    result.err.assign(std::istreambuf_iterator<char>(err), std::istreambuf_iterator<char>());
    return result;
}

// Plays a script (its text) headless against the data directory, with a fixed seed.
inline GameRun RunScript(const GameDataDir& data, const std::string& script, const std::string& extra = "") {
    const std::string work = data.str() + "-work";
    std::filesystem::create_directories(work);
    const std::string file = work + "/script.txt";
    std::ofstream(file) << script;
    return RunGameBinary(
        "--headless --seed 5 --data-dir '" + data.str() + "' --script '" + file + "' " + extra, work);
}

} // namespace testsupport
