#include "desktop/CommandLine.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>

#include "desktop/BattleRunner.h"
#include "desktop/GameRunner.h"
#include "engine/core/Application.h"

namespace desktop {

void AddOptions(CLI::App& app, Options& options) {
    app.add_option("--data-dir", options.dataDir,
                   "Folder for the player's data (default: $XDG_DATA_HOME/castle-defence)");
    CLI::Option* headless =
        app.add_flag("--headless", options.headless, "Run without a window, with fixed 1/60 s steps");
    app.add_option("--seconds", options.seconds, "Stop after this many seconds of game time")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--seed", options.seed, "Seed of the random generator, for reproducible runs");
    app.add_option("--level", options.level,
                   "Play this defend level (1-150) with the saved player record, print a JSON summary line "
                   "and exit (needs --headless)")
        ->check(CLI::Range(1, 150))
        ->needs(headless);
    app.add_flag("--auto", options.autoBattle, "With --level: the heroes cast their skills by themselves");
}

int Run(const Options& options) {
    std::string dataDir = options.dataDir.empty() ? engine::Application::DefaultDataDir() : options.dataDir;
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) {
        std::cerr << "castle-defence: cannot create the data directory " << dataDir << ": " << ec.message()
                  << "\n";
        return 1;
    }
    engine::Application::SetPersistentDataPath(dataDir);
    if (options.level) {
        BattleRunOptions battle;
        battle.level = *options.level;
        battle.autoBattle = options.autoBattle;
        battle.seed = options.seed.value_or(1);
        return RunBattle(battle);
    }
    return RunGame(options);
}

} // namespace desktop
