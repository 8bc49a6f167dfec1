// Wall time of the whole game process from its start to the end of its first frame, headless: the loader
// binding the libraries, start-up, the camp scene's load and one frame, then a clean exit
// (`castle-defence --headless --frames 1`). The aim is at most 25 ms on the CI machine.
//
// Two cases: a returning player (the data directory holds what an earlier run saved) and a first start
// (an empty data directory each time, so the record, the preferences and the store key are made anew).
// Besides the wall time per run (the benchmark's time) it reports the process's user and system CPU.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Runs the game once; false when it could not start or did not exit with status 0.
bool RunGame(const std::string& dataDir, double* wallMs, rusage* usage) {
    std::vector<std::string> args = {CD_BINARY, "--headless", "--frames", "1", "--data-dir", dataDir};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return false;
    int status = 0;
    if (wait4(pid, &status, 0, usage) != pid)
        return false;
    *wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double Ms(const timeval& t) {
    return t.tv_sec * 1e3 + t.tv_usec / 1e3;
}

void BootToFirstFrame(benchmark::State& state, bool fresh) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("cd-bench-boot-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    double wall = 0, userMs = 0, systemMs = 0;
    rusage usage{};
    // A returning player's folder: one run has made and saved everything a start makes.
    if (!fresh && !RunGame(dir.string(), &wall, &usage)) {
        state.SkipWithError("the game did not start (see its stderr)");
        return;
    }
    int64_t runs = 0;
    for (auto _ : state) {
        if (fresh) {
            std::filesystem::remove_all(dir);
            std::filesystem::create_directories(dir);
        }
        if (!RunGame(dir.string(), &wall, &usage)) {
            state.SkipWithError("the game did not start or failed (see its stderr)");
            break;
        }
        state.SetIterationTime(wall / 1e3);
        userMs += Ms(usage.ru_utime);
        systemMs += Ms(usage.ru_stime);
        ++runs;
    }
    if (runs > 0) {
        state.counters["userCpuMs"] = userMs / static_cast<double>(runs);
        state.counters["systemCpuMs"] = systemMs / static_cast<double>(runs);
    }
    std::filesystem::remove_all(dir);
}

void BM_BootToFirstFrame(benchmark::State& state) {
    BootToFirstFrame(state, false);
}
void BM_BootToFirstFrameFirstStart(benchmark::State& state) {
    BootToFirstFrame(state, true);
}

} // namespace

BENCHMARK(BM_BootToFirstFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40)
    ->Repetitions(3);
BENCHMARK(BM_BootToFirstFrameFirstStart)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40)
    ->Repetitions(3);

BENCHMARK_MAIN();
