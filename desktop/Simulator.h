#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "desktop/SimPolicy.h"

namespace CLI {
class App;
}

namespace desktop {

// `castle-defence sim`: a reference player plays the levels in order from a fresh record (docs/simulator.md).
struct SimOptions {
    int firstLevel = 1;
    int lastLevel = 150;
    std::vector<uint32_t> seeds{1};
    int jobs = 0; // 0: one per core
    std::string out = "sim-out";
    std::vector<std::string> policyFiles; // none: the reference player
};

// What one level took the reference player.
struct SimLevelRow {
    int level = 0;
    bool boss = false;
    int attempts = 0;        // battles at this level, the winning one included
    int wins = 0;            // 1 when the level was won
    int replays = 0;         // battles at the level before, played after a loss
    float wallLeft = 0;      // share of the wall's hit points left after the last attempt (0..1)
    float battleSeconds = 0; // game time of the last attempt
    int64_t coinsEarned = 0;
    int64_t coinsSpent = 0;
    int64_t diamondsEarned = 0;
    int64_t diamondsSpent = 0;
    int playerLevel = 0;
    int unitsPlaced = 0;
    int wallLevel = 0;
    int archerLevel = 0;

    static std::string CsvHeader();
    std::string CsvLine() const;
    // Reads a line CsvLine wrote; false for anything else.
    static bool FromCsv(const std::string& line, SimLevelRow& row);
};

// The band the difficulty curve keeps to: a level's wall-left share may differ from the mean of its two
// neighbours on each side by at most this much (boss levels by the boss band), and attempts by at most one.
struct SimBands {
    static constexpr float kWallLeftBand = 0.35f;
    static constexpr float kBossWallLeftBand = 0.5f;
    static constexpr int kMaxAttempts = 3;
};

// Levels whose wall-left share or attempts jump against their neighbours by more than the bands allow.
std::vector<int> RoughLevels(const std::vector<SimLevelRow>& rows);

// The curve of several runs of one policy: per level, the mean wall-left share and the most attempts any run
// needed (a level counts as won only when every run won it), the mean coins and battle time. Only levels
// every run reached are kept. A single battle's luck moves one run's curve; the mean shows what the level
// itself asks.
std::vector<SimLevelRow> MeanCurve(const std::vector<std::vector<SimLevelRow>>& runs);

// Reads "A-B" or "N" within 1..max; false with the reason in error.
bool ParseRange(const std::string& text, int max, int& first, int& last, std::string& error);

void AddSimCommand(CLI::App& app, SimOptions& options, bool& chosen);

// Plays every (policy, seed) run, up to jobs at once in their own processes, writes OUT/<run>/levels.csv
// and OUT/<run>/curve.png, and prints the summary. 0 when every level of every run was won within three
// attempts, 4 when some level was not, 1 when a run could not be played, 2 for a bad policy.
int RunSim(const SimOptions& options);

} // namespace desktop
