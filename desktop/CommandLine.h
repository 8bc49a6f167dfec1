#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "desktop/Simulator.h"
#include "engine/io/DataDirectory.h"

namespace CLI {
class App;
}

namespace desktop {

// Everything the command line can set; flags override settings.json.
struct Options {
    std::string dataDir;            // empty: the default data directory
    bool headless = false;          // no window; fixed 1/60 s steps
    std::optional<double> seconds;  // stop after this much game time
    std::optional<uint64_t> frames; // headless: stop after this many frames (1: boot to the first frame)
    std::optional<uint32_t> seed;   // seed of the one random generator
    std::optional<int> level;       // play this defend level headless and print its summary
    bool autoBattle = false;        // heroes cast their skills by themselves
    std::string screenshot;         // draw one frame offscreen to this PNG file and exit
    double screenshotAt = 2;        // game time of that frame, reached with fixed steps
    std::string script;             // play this script against the game (see docs/scripting.md)
    int windowWidth = 540;          // window (or screenshot) size in pixels
    int windowHeight = 960;
    std::string logFile;       // --log: the full engine log goes here
    std::string bakeNavMeshes; // --bake-navmeshes: every navigation mesh built is written to this folder
    bool dev = false;          // test mode for this run: the developer console's button shows
    bool simulate = false;     // the `sim` command: the balance simulator
    SimOptions sim;
};

// The preference database and its write-ahead files may grow larger than the game's other files.
constexpr size_t kPrefsCap = 64u << 20;

// The files of the data directory the game reads, with their size caps: checked before a run starts.
std::vector<engine::DataDirectory::File> DataFiles();

// Reads "WxH" (e.g. "540x960"), each side 64..8192; false for anything else.
bool ParseWindowSize(const std::string& text, int& width, int& height);

void AddOptions(CLI::App& app, Options& options);

// Runs the game with the parsed options; returns the process exit code.
int Run(const Options& options);

} // namespace desktop
