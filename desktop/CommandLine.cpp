#include "desktop/CommandLine.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "desktop/BattleRunner.h"
#include "desktop/GameRunner.h"
#include "engine/core/Application.h"
#include "engine/core/ContentFault.h"
#include "engine/core/World.h"

namespace desktop {

void AddOptions(CLI::App& app, Options& options) {
    app.add_option("--data-dir", options.dataDir,
                   "Folder for the player's data (default: $XDG_DATA_HOME/castle-defence)");
    app.footer("Controls: the mouse is one finger (click to tap, hold to long-press, drag to move units or "
               "the view);\n"
               "Ctrl + mouse wheel pinches to zoom a battle from level 11. Esc goes back: it closes the "
               "window on top,\n"
               "pauses a battle, and in the camp asks whether to quit. Space pauses and resumes a battle, D "
               "switches\n"
               "double speed. Closing the window quits at once.");
    app.add_flag("--headless", options.headless, "Run without a window, with fixed 1/60 s steps");
    app.add_option("--seconds", options.seconds, "Stop after this many seconds of game time")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--seed", options.seed, "Seed of the random generator, for reproducible runs");
    CLI::Option* level =
        app.add_option(
               "--level", options.level,
               "Play this defend level (1-150) with the saved player record, print a JSON summary line "
               "and exit; in a window unless --headless")
            ->check(CLI::Range(1, 150));
    CLI::Option* script =
        app.add_option(
               "--script", options.script,
               "Play the line-based script FILE against the game (taps, drags, keys, waits, checks and "
               "pictures; see docs/scripting.md); a failed line exits with status 3")
            ->type_name("FILE");
    app.add_flag("--auto", options.autoBattle, "With --level: the heroes cast their skills by themselves");
    CLI::Option* shot =
        app.add_option("--screenshot", options.screenshot,
                       "Run to the game time of --at with fixed steps, draw that frame offscreen "
                       "(no display needed) and write it to FILE as a PNG, then exit; with --level, the time "
                       "counts from the start of that battle")
            ->type_name("FILE");
    script->excludes(shot)->excludes(level);
    app.add_option("--at", options.screenshotAt, "Game time in seconds of the --screenshot frame (default 2)")
        ->check(CLI::NonNegativeNumber)
        ->needs(shot);
    app.add_option_function<std::string>(
           "--window",
           [&options](const std::string& text) {
               ParseWindowSize(text, options.windowWidth, options.windowHeight);
           },
           "Window (and screenshot) size in pixels, WxH (default 540x960); the game keeps its portrait shape "
           "inside it")
        ->type_name("WxH")
        ->check([](const std::string& text) {
            int w = 0, h = 0;
            return ParseWindowSize(text, w, h)
                       ? std::string()
                       : "expected WIDTHxHEIGHT with each side from 64 to 8192, got " + text;
        });
}

bool ParseWindowSize(const std::string& text, int& width, int& height) {
    size_t x = text.find_first_of("xX");
    if (x == std::string::npos || x == 0 || x + 1 >= text.size())
        return false;
    auto side = [](const std::string& s, int& out) {
        if (s.size() > 5 || !std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); }))
            return false;
        out = std::stoi(s);
        return out >= 64 && out <= 8192;
    };
    int w = 0, h = 0;
    if (!side(text.substr(0, x), w) || !side(text.substr(x + 1), h))
        return false;
    width = w;
    height = h;
    return true;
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
    // Designers try changed content without rebuilding: the game reads its tables and templates from there.
    if (const char* content = std::getenv("CASTLE_CONTENT_DIR"); content && *content) {
        if (!std::filesystem::is_directory(content, ec)) {
            std::cerr << "castle-defence: CASTLE_CONTENT_DIR " << content << " is not a folder\n";
            return 1;
        }
        engine::Application::SetContentPath(content);
    }
    // Broken content stops the run at once; the runners then say which file and why.
    engine::ContentFault::Clear();
    engine::ContentFault::SetHandler([] {
        if (engine::World* world = engine::World::Current())
            world->Quit();
    });
    if (options.level) {
        BattleRunOptions battle;
        battle.level = *options.level;
        battle.autoBattle = options.autoBattle;
        battle.seed = options.seed.value_or(1);
        // Headless, --seconds is the battle's time limit: a battle still going then is reported as
        // unfinished.
        if (options.seconds && options.headless && options.screenshot.empty())
            battle.maxGameSeconds = *options.seconds;
        if (!options.screenshot.empty())
            return RunBattleScreenshot(battle, options);
        if (!options.headless)
            return RunBattleWindow(battle, options);
        return RunBattle(battle);
    }
    const int code = RunGame(options);
    if (engine::ContentFault::Any()) {
        std::cerr << "castle-defence: " << engine::ContentFault::Message() << "\n";
        return 1;
    }
    return code;
}

} // namespace desktop
