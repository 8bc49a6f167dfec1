#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace desktop {

// One headless defend battle, as the command line asks for it.
struct BattleRunOptions {
    int level = 1;
    bool autoBattle = false;
    uint32_t seed = 1;
    // A battle that has not ended after this much game time is reported as stuck.
    double maxGameSeconds = 3600;
    // A run without a player follows a guide that holds the battle as a first-time player does: it taps
    // where the guide's hand points. A watched battle leaves that to the person watching.
    bool followGuides = true;
    // Measuring hooks (benchmarks): when the run's world exists, and after every battle frame.
    std::function<void(engine::World&)> onWorldCreated;
    std::function<void(engine::World&)> afterFrame;
    // After the result window opened, frames go on (each followed by afterFrame) while this answers true: a
    // watched battle shows its result until the window closes itself.
    std::function<bool(engine::World&)> afterResult;
    // Called once the camp is open and its guides are put away, just before the battle starts from it: what a
    // player does in the camp between battles (the simulator spends there).
    std::function<void(engine::World&)> inCamp;
    // Start from the camp's replay button instead: level is then the camp's level and level - 1 is played.
    bool replay = false;
};

// What a finished battle leaves behind, printed as one JSON line.
struct BattleSummary {
    struct Stat {
        int id = 0;
        float val = 0;
        float rate = 0;
    };
    int level = 0;
    bool win = false;
    // A boss level (not printed: the level tables say so).
    bool boss = false;
    float seconds = 0;
    uint64_t frames = 0;
    int enemiesCreated = 0;
    int enemiesKilled = 0;
    float wallHp = 0;
    float wallMaxHp = 0;
    int rewardCoins = 0;
    int coins = 0;
    int diamonds = 0;
    int contracts = 0;
    int playerLevel = 0;
    std::vector<Stat> stats;
    // Committed hero casts by hero id, in id order.
    struct Cast {
        int id = 0;
        int count = 0;
    };
    std::vector<Cast> casts;
    // False when the player's data could not all be saved (printed only then, as "saved":false).
    bool saved = true;
    // A hash of every unit's final place, health and state (not printed).
    uint64_t stateHash = 0;

    std::string ToJson() const;
};

// Plays defend level options.level with the player record of the current data directory until the result
// window opens; the window has then credited what a win pays. None, with the reason in error, when the
// level does not exist or the battle does not end in time.
std::optional<BattleSummary> PlayBattle(const BattleRunOptions& options, std::string* error);

// The --level path: prints the summary line and returns 0, or a reason on stderr and 1 (also after the
// summary when the result could not be saved).
int RunBattle(const BattleRunOptions& options);
// 0 when everything the battle changed is saved; otherwise says so on stderr and gives 1.
int SavedOrSay(const BattleSummary& summary);

} // namespace desktop
