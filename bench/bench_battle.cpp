// A whole defend battle of the last level, headless, with a strong player record: how fast game time runs,
// the cost of a frame, the largest crowd, and where a frame's time goes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "desktop/BattleRunner.h"
#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "game/battle/BattleManager.h"
#include "game/battle/SoldierBase.h"
#include "game/player/PlayerData.h"
#include "game/player/PlayerDataManager.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Every unit kind owned at a high level, the wall at its top level, heroes and towers on every position.
void WriteStrongRecord() {
    PlayerData record;
    record.SetDefaultData();
    int heroPos = 1;
    const int heroSlots[] = {1, 2, 3, 4, 5, 7, 9, 11, 13, 15};
    const int towerSlots[] = {6, 8, 10, 12, 14, 16};
    int towerPos = 0;
    for (HeroData& h : record.heroes) {
        if (h.heroId == 1) {
            h.lv = 100;
        } else if (h.heroId >= 30001 && h.heroId <= 39999) {
            h.lv = 60;
            h.pos = heroPos <= 10 ? heroSlots[heroPos - 1] : -1;
            ++heroPos;
        } else if (h.heroId >= 10001 && h.heroId <= 19999) {
            h.lv = 60;
            h.pos = towerPos < 6 ? towerSlots[towerPos] : -1;
            ++towerPos;
        } else {
            h.lv = std::max(h.lv, 1);
        }
    }
    PlayerDataManager::Instance().playerData = record;
    PlayerDataManager::Instance().SavePlayerData();
}

void BM_Level150Battle(benchmark::State& state) {
    engine::Log::SetEnabled(false);
    const std::string dir =
        (std::filesystem::temp_directory_path() / ("cd-bench-battle-" + std::to_string(::getpid()))).string();
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine::Application::SetPersistentDataPath(dir);
        WriteStrongRecord();
        state.ResumeTiming();

        std::vector<double> frameMs;
        double updateMs = 0, servicesMs = 0, totalMs = 0;
        size_t maxUnits = 0;
        Clock::time_point frameStart, updateEnd, servicesEnd;
        bool servicesMarked = false;
        desktop::BattleRunOptions options;
        options.level = 150;
        options.autoBattle = true;
        options.seed = 150;
        options.onWorldCreated = [&](engine::World& world) {
            world.AddSystem(engine::FramePhase::Input, [&] { frameStart = Clock::now(); });
            world.AddSystem(engine::FramePhase::AfterUpdate, [&] { updateEnd = servicesEnd = Clock::now(); });
        };
        options.afterFrame = [&](engine::World& world) {
            const auto end = Clock::now();
            if (!servicesMarked && BattleManager::Current()) {
                // Registered after the physics and navigation services, so it runs once they have stepped.
                world.AddSystem(engine::FramePhase::AfterUpdate, [&] { servicesEnd = Clock::now(); });
                servicesMarked = true;
            }
            const double f = Ms(end - frameStart);
            frameMs.push_back(f);
            totalMs += f;
            updateMs += Ms(updateEnd - frameStart);
            servicesMs += Ms(servicesEnd - updateEnd);
            // Counting walks every object, so it is sampled: counting each frame cost a tenth of the run.
            if (frameMs.size() % 30 == 1)
                maxUnits = std::max(maxUnits, world.FindObjectsOfType<SoldierBase>().size());
        };
        const auto start = Clock::now();
        std::string error;
        auto summary = desktop::PlayBattle(options, &error);
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        if (!summary) {
            state.SkipWithError(error.c_str());
            break;
        }
        std::sort(frameMs.begin(), frameMs.end());
        auto pct = [&](double p) {
            return frameMs.empty()
                       ? 0.0
                       : frameMs[static_cast<size_t>(p * static_cast<double>(frameMs.size() - 1))];
        };
        state.counters["gameSecondsPerSecond"] = summary->seconds / wall;
        state.counters["frameMsP50"] = pct(0.5);
        state.counters["frameMsP99"] = pct(0.99);
        state.counters["maxLiveUnits"] = static_cast<double>(maxUnits);
        state.counters["navigationShare"] = totalMs > 0 ? servicesMs / totalMs : 0;
        state.counters["targetingShare"] = totalMs > 0 ? updateMs / totalMs : 0;
        state.counters["restShare"] = totalMs > 0 ? 1 - (servicesMs + updateMs) / totalMs : 0;
        state.counters["win"] = summary->win ? 1 : 0;
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_Level150Battle)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
