// A whole defend battle of the last level, headless, with a strong player record: how fast game time runs
// (per second of the process's CPU time and per second on the clock, which also holds the waits for the
// disk), the cost of a frame, the crowd, and where a frame's CPU time goes. A second case holds 400 live
// units at the wall to show what a large crowd costs per frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <time.h>
#include <unistd.h>

#include "desktop/BattleRunner.h"
#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/io/AtomicFile.h"
#include "engine/log/Log.h"
#include "engine/physics/WorldServices.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/battle/BattleManager.h"
#include "game/battle/EnemyAttackBattleMag.h"
#include "game/battle/SoldierBase.h"
#include "game/battle/SoldierUtil.h"
#include "game/data/LevelDataModel.h"
#include "game/data/WavePosData.h"
#include "game/player/CPlayerPrefs.h"
#include "game/player/LevelManager.h"
#include "game/player/PlayerData.h"
#include "game/player/PlayerDataManager.h"
#include "game/player/PrefKeys.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// CPU time of this thread, in milliseconds: the game runs on one thread, and waits for the disk or for
// another program on the same core do not count.
double CpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

// Time this thread spent ready to run but waiting for a CPU (another program on the same core), in
// milliseconds; 0 where the kernel does not keep it. With the CPU time and the clock it splits a run's
// time into working, waiting for the core and being blocked (the waits for the disk).
double RunQueueMs() {
    std::ifstream stat("/proc/thread-self/schedstat");
    double onCpuNs = 0, waitingNs = 0;
    if (!(stat >> onCpuNs >> waitingNs))
        return 0;
    return waitingNs * 1e-6;
}

// Every unit kind owned at a high level, the wall at its top level, heroes and towers on every position,
// and every level unlocked, so level 150 is a real run that earns and saves as a player's does.
void WriteStrongRecord() {
    CPlayerPrefs::SetInt(PrefKeys::CurrentMaxLevel, LevelManager::MAX_LEVEL_COUNT);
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

// Marks a point inside the engine services' step (the crowd runs at the navigation order, triggers after).
struct ServiceMark : engine::WorldService {
    explicit ServiceMark(engine::World*) {}
    void Step() override { at = CpuMs(); }
    double at = 0;
};
struct BeforeNavigation : ServiceMark {
    using ServiceMark::ServiceMark;
};
struct AfterNavigation : ServiceMark {
    using ServiceMark::ServiceMark;
};

// Frame times, and with split on, where a frame's CPU time goes: the behaviours' updates (targeting,
// walking decisions, turning), the navigation crowd, the routine phase, and the rest (animators, physics
// triggers, late updates, tweens, deferred destruction, saving). The split reads the CPU clock seven times
// a frame, each a system call, so the headline figures come from a run without it.
double Percentile(std::vector<double> v, double p) {
    if (v.empty())
        return 0.0;
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(p * static_cast<double>(v.size() - 1))];
}

class FrameMeter {
public:
    explicit FrameMeter(bool split) : split_(split) {}

    void Attach(engine::World& world) {
        world.AddSystem(engine::FramePhase::Input, [this] {
            frameStart_ = Clock::now();
            if (split_)
                cpuStart_ = CpuMs();
        });
        if (!split_)
            return;
        world.AddSystem(engine::FramePhase::AfterUpdate, [this] { updateEnd_ = CpuMs(); });
        auto* services = engine::WorldServices::For(&world);
        before_ = &services->Get<BeforeNavigation>(engine::WorldServices::kNavigationOrder - 1);
        after_ = &services->Get<AfterNavigation>(engine::WorldServices::kNavigationOrder + 1);
        world.AddSystem(engine::FramePhase::AfterRoutines, [this] { routinesEnd_ = CpuMs(); });
    }
    // After a frame: counts it when measuring is true.
    void EndFrame(engine::World& world, bool measuring) {
        const double cpuEnd = split_ ? CpuMs() : 0;
        const double wall = Ms(Clock::now() - frameStart_);
        if (measuring && (!split_ || routinesMarked_)) {
            frameWallMs_.push_back(wall);
            if (split_) {
                frameCpuMs_.push_back(cpuEnd - cpuStart_);
                cpuMs_ += cpuEnd - cpuStart_;
                targetingMs_ += updateEnd_ - cpuStart_;
                navigationMs_ += after_->at - before_->at;
                routinesMs_ += routinesEnd_ - routinesStart_;
            }
        }
        if (!split_)
            return;
        // The routine phase follows the last after-update system; systems added while the game runs (the
        // animators') would otherwise fall inside it.
        if (routinesMark_)
            world.RemoveSystem(routinesMark_);
        routinesMark_ =
            world.AddSystem(engine::FramePhase::AfterUpdate, [this] { routinesStart_ = CpuMs(); });
        routinesMarked_ = true;
    }
    // A count of the live units, taken outside the measured frames.
    void CountUnits(size_t liveUnits) {
        liveUnits_ += static_cast<double>(liveUnits);
        ++unitCounts_;
        maxUnits_ = std::max(maxUnits_, liveUnits);
    }
    size_t frames() const { return frameWallMs_.size(); }
    double cpuMs() const { return cpuMs_; }

    // Frame times on the clock and the crowd.
    void ReportFrames(benchmark::State& state) const {
        state.counters["frameMsP50"] = Percentile(frameWallMs_, 0.5);
        state.counters["frameMsP99"] = Percentile(frameWallMs_, 0.99);
        state.counters["liveUnitsMax"] = static_cast<double>(maxUnits_);
        state.counters["liveUnitsMean"] = unitCounts_ ? liveUnits_ / static_cast<double>(unitCounts_) : 0;
    }
    // Frame CPU times and their split (a meter made with split on).
    void ReportSplit(benchmark::State& state) const {
        const double total = cpuMs_ > 0 ? cpuMs_ : 1;
        state.counters["frameCpuMsP50"] = Percentile(frameCpuMs_, 0.5);
        state.counters["frameCpuMsP99"] = Percentile(frameCpuMs_, 0.99);
        state.counters["frameCpuMsMean"] = frames() ? cpuMs_ / static_cast<double>(frames()) : 0;
        state.counters["navigationShare"] = navigationMs_ / total;
        state.counters["targetingShare"] = targetingMs_ / total;
        state.counters["routinesShare"] = routinesMs_ / total;
        state.counters["restShare"] = 1 - (navigationMs_ + targetingMs_ + routinesMs_) / total;
    }

private:
    bool split_;
    Clock::time_point frameStart_;
    double cpuStart_ = 0, updateEnd_ = 0, routinesStart_ = 0, routinesEnd_ = 0;
    int routinesMark_ = 0;
    bool routinesMarked_ = false;
    ServiceMark* before_ = nullptr;
    ServiceMark* after_ = nullptr;
    std::vector<double> frameCpuMs_, frameWallMs_;
    double cpuMs_ = 0, targetingMs_ = 0, navigationMs_ = 0, routinesMs_ = 0, liveUnits_ = 0;
    size_t maxUnits_ = 0, unitCounts_ = 0;
};

// Units of both sides that are alive and can be fought: the battle's two side lists (the wall and the
// units standing at the front are in them; the wall's archers and the towers, which no one can attack,
// are not). Reading the lists costs a few hundred loads, so the crowd case counts every frame.
size_t LiveUnits() {
    const BattleManager* battle = BattleManager::Current();
    if (!battle)
        return 0;
    size_t n = 0;
    for (const BattleManager::SideList* side : {&battle->defenceSoldiers, &battle->attackSoldiers})
        for (const auto& ref : *side)
            if (const SoldierBase* u = ref.get())
                n += u->isDead ? 0 : 1;
    return n;
}

std::string FreshDataDir(const char* name) {
    const std::string dir =
        (std::filesystem::temp_directory_path() / (std::string(name) + std::to_string(::getpid()))).string();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    engine::PlayerPrefs::Close();
    engine::Application::SetPersistentDataPath(dir);
    // As the game does: files are flushed on the disk thread, and the run's end waits for them.
    engine::AtomicFile::StartBackgroundFlush(dir);
    return dir;
}

// One level-150 battle from a fresh data directory with the strong record; false (and the reason) when it
// could not be played.
bool PlayLevel150(FrameMeter& meter, benchmark::State& state, std::string& dir, double* gameSeconds,
                  double* wallSeconds, double* cpuSeconds, double* bootCpuMs, double* blockedMs, bool* win) {
    state.PauseTiming();
    dir = FreshDataDir("cd-bench-battle-");
    WriteStrongRecord();
    engine::AtomicFile::WaitForBackgroundFlush();
    state.ResumeTiming();
    desktop::BattleRunOptions options;
    options.level = 150;
    options.autoBattle = true;
    options.seed = 150;
    double countingMs = 0, boot = 0;
    const double cpuStart = CpuMs();
    options.onWorldCreated = [&](engine::World& world) { meter.Attach(world); };
    options.afterFrame = [&](engine::World& world) {
        if (meter.frames() == 0)
            boot = CpuMs() - cpuStart;
        meter.EndFrame(world, true);
        if (meter.frames() % 30 == 1) {
            const double before = CpuMs();
            meter.CountUnits(LiveUnits());
            countingMs += CpuMs() - before;
        }
    };
    const auto start = Clock::now();
    const double queuedStart = RunQueueMs();
    std::string error;
    auto summary = desktop::PlayBattle(options, &error);
    *wallSeconds = std::chrono::duration<double>(Clock::now() - start).count() - countingMs / 1e3;
    *cpuSeconds = (CpuMs() - cpuStart - countingMs) / 1e3;
    *blockedMs = std::max(0.0, (*wallSeconds - *cpuSeconds) * 1e3 - (RunQueueMs() - queuedStart));
    if (!summary) {
        state.SkipWithError(error.c_str());
        return false;
    }
    *gameSeconds = summary->seconds;
    *bootCpuMs = boot;
    *win = summary->win;
    return true;
}

void BM_Level150Battle(benchmark::State& state) {
    engine::Log::SetEnabled(false);
    std::string dir;
    for (auto _ : state) {
        double game = 0, wall = 0, cpu = 0, boot = 0, blocked = 0, splitGame = 0, splitWall = 0, splitCpu = 0,
               splitBoot = 0, splitBlocked = 0;
        bool win = false, splitWin = false;
        FrameMeter plain(false), split(true);
        if (!PlayLevel150(plain, state, dir, &game, &wall, &cpu, &boot, &blocked, &win) ||
            !PlayLevel150(split, state, dir, &splitGame, &splitWall, &splitCpu, &splitBoot, &splitBlocked,
                          &splitWin))
            break;
        state.counters["gameSecondsPerCpuSecond"] = game / cpu;
        state.counters["gameSecondsPerWallSecond"] = game / wall;
        state.counters["bootToFirstBattleFrameCpuMs"] = boot;
        state.counters["win"] = win ? 1 : 0;
        state.counters["gameSeconds"] = game;
        state.counters["cpuSeconds"] = cpu;
        state.counters["blockedMs"] = blocked;
        plain.ReportFrames(state);
        split.ReportSplit(state);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_Level150Battle)->Unit(benchmark::kMillisecond)->Iterations(1);

// The level-150 battle with its enemy waves replaced by a crowd kept at 400 live units: enemies of the
// level's first group are added at the spawn line whenever units die, and the wall is made to hold so the
// crowd stays. Frames are measured once the crowd is full, for ten seconds of game time.
void BM_Crowd400(benchmark::State& state) {
    engine::Log::SetEnabled(false);
    constexpr size_t kCrowd = 400;
    constexpr size_t kMeasuredFrames = 600;
    std::string dir;
    for (auto _ : state) {
        state.PauseTiming();
        dir = FreshDataDir("cd-bench-crowd-");
        WriteStrongRecord();
        state.ResumeTiming();

        FrameMeter meter(true);
        desktop::BattleRunOptions options;
        options.level = 150;
        options.autoBattle = true;
        options.seed = 400;
        options.maxGameSeconds = 120;
        std::string error;
        bool full = false;
        int spawned = 0;
        options.onWorldCreated = [&](engine::World& world) { meter.Attach(world); };
        options.afterFrame = [&](engine::World& world) {
            meter.EndFrame(world, full);
            auto* battle = dynamic_cast<EnemyAttackBattleMag*>(BattleManager::Current());
            size_t live = LiveUnits();
            if (full)
                meter.CountUnits(live);
            if (!battle || !battle->startBattle || battle->IsGameEnd())
                return;
            if (SoldierBase* wall = battle->wallBuilding.get())
                wall->battleData.hp = wall->battleData.maxHp;
            const auto level = LevelManager::LevelData();
            if (!level || level->data.empty())
                return;
            const SoldierData& kind = level->data.front().data;
            // Spawn along the line the waves use, spread so the crowd does not start inside itself.
            for (; live < kCrowd; ++live, ++spawned) {
                const float x = static_cast<float>(spawned % 20) * 0.9f - 8.5f;
                const float z = static_cast<float>((spawned / 20) % 4) * 0.9f;
                SoldierBase* unit =
                    SoldierUtil::CreateSoldier(engine::Vector3(x, 0, z), battle->spawnTran.get(), kind, true);
                if (!unit)
                    break;
                unit->StartBattle();
                BattleManager::AddUnique(battle->attackSoldiers, unit);
            }
            full = full || live >= kCrowd;
            if (meter.frames() >= kMeasuredFrames)
                world.Quit();
        };
        auto summary = desktop::PlayBattle(options, &error);
        if (meter.frames() == 0) {
            state.SkipWithError(("the crowd never reached 400 units: " + error).c_str());
            break;
        }
        state.counters["gameSecondsPerCpuSecond"] =
            static_cast<double>(meter.frames()) * engine::World::kFixedStep / (meter.cpuMs() / 1e3);
        state.counters["measuredFrames"] = static_cast<double>(meter.frames());
        meter.ReportFrames(state);
        meter.ReportSplit(state);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_Crowd400)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
