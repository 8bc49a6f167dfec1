#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace desktop {

// Everything the command line can set; flags override settings.json.
struct Options {
    std::string dataDir;           // empty: the default data directory
    bool headless = false;         // no window; fixed 1/60 s steps
    std::optional<double> seconds; // stop after this much game time
    std::optional<uint32_t> seed;  // seed of the one random generator
    std::optional<int> level;      // play this defend level headless and print its summary
    bool autoBattle = false;       // heroes cast their skills by themselves
};

void AddOptions(CLI::App& app, Options& options);

// Runs the game with the parsed options; returns the process exit code.
int Run(const Options& options);

} // namespace desktop
