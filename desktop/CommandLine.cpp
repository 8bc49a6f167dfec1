/*
 * Turns command line flags into an Options value and then carries out the run they describe.
 * AddOptions binds flags to fields, with checks that return an empty text to accept a value and a
 * message to refuse it. Run prepares the process in an order that matters: content folder,
 * simulator branch, log, then the data directory, which is created, locked, recovered and checked
 * before its path is handed to the engine. After that a level goes to one of the battle runners
 * and anything else to RunGame. A failed preparation step is reported on stderr and gives exit
 * code 1.
 */
#include "desktop/CommandLine.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "desktop/BattleRunner.h"
#include "desktop/DesktopHost.h"
#include "desktop/GameRunner.h"
#include "engine/core/Application.h"
#include "engine/core/ContentFault.h"
#include "engine/core/World.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/DataDirectory.h"
#include "engine/log/Log.h"
#include "engine/nav/BakedNavMesh.h"
#include "engine/prefs/EncryptedStore.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/Settings.h"
#include "engine/prefs/StoreKey.h"
#include "game/player/LevelManager.h"
#include "game/player/PlayerDataManager.h"

namespace desktop {

namespace {

// A number of seconds: decimal, finite and not negative ("nan", "inf" and "-1" are refused).
std::string FiniteNonNegative(const std::string& text) {
    // strtod leaves end at the first character it could not use, so "12abc" stops after two
    // characters and is refused below. It sets errno only on failure, which is why errno is
    // cleared first.
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(text.c_str(), &end);
    // An empty text needs its own test: end would equal both its start and its end, and the
    // comparison would accept it. ERANGE catches values such as "1e999".
    if (text.empty() || end != text.c_str() + text.size() || errno == ERANGE)
        return "not a number: " + text;
    // strtod reads "inf" and "nan" without an error. NaN also compares false with v < 0, so
    // isfinite has to refuse it.
    if (!std::isfinite(v) || v < 0)
        return "expects a number of seconds of 0 or more, got " + text;
    return {};
}

// A level number: decimal digits only (no "0x10", no "+3"), within the levels that exist.
std::string LevelNumber(const std::string& text) {
    // Nine digits at most keep stoi from throwing: 999999999 still fits a 32-bit int and is
    // refused by the range test instead. The lambda takes unsigned char because isdigit is
    // undefined for negative values.
    if (text.empty() || text.size() > 9 ||
        !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); }))
        return "not a number: " + text;
    const int level = std::stoi(text);
    if (level < 1 || level > LevelManager::MAX_LEVEL_COUNT)
        return text + " is not in range 1 to " + std::to_string(LevelManager::MAX_LEVEL_COUNT);
    return {};
}

// A number of frames: decimal digits only, up to a billion (about six months of game time).
std::string FrameCount(const std::string& text) {
    // The upper limit itself has ten digits, one more than a level number may have. Ten digits can
    // exceed 32 bits, as 9999999999 does, hence stoull.
    if (text.empty() || text.size() > 10 ||
        !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); }))
        return "not a number of frames: " + text;
    if (std::stoull(text) > 1000000000ull)
        return text + " is not in range 0 to 1000000000";
    return {};
}

} // namespace

// Bindings and lambdas keep references to options, so it must stay alive until app has parsed. The
// checks run before the value callbacks, so stoi and stoull there only see texts the checks
// accepted.
void AddOptions(CLI::App& app, Options& options) {
    app.add_option("--data-dir", options.dataDir,
                   "Folder for the player's data (default: $XDG_DATA_HOME/castle-defence)")
        ->type_name("DIR")
        ->check([](const std::string& dir) {
            // An empty text must be refused here, because Run takes an empty dataDir to mean the
            // default directory.
            if (dir.empty())
                return std::string("expects a folder, got an empty text");
            // "--data-dir --headless" would otherwise make a folder named after the flag.
            if (dir[0] == '-')
                return "expects a folder, got " + dir + " (write ./" + dir + " for a folder of that name)";
            return std::string();
        });
    app.add_option("--log", options.logFile, "Write the full engine log to FILE (appended)")
        ->type_name("FILE");
    app.add_option("--bake-navmeshes", options.bakeNavMeshes,
                   "Build every navigation mesh of this run afresh and write it to DIR, for shipping in "
                   "content/NavMeshes (`make navmeshes`)")
        ->type_name("DIR");
    app.footer("Controls: the mouse is one finger (click to tap, hold to long-press, drag to move units or "
               "the view);\n"
               "Ctrl + mouse wheel pinches to zoom a battle from level 11. Esc goes back: it closes the "
               "window on top,\n"
               "pauses a battle, and in the camp asks whether to quit. Space pauses and resumes a battle, D "
               "switches\n"
               "double speed. Closing the window quits at once.");
    CLI::Option* headless =
        app.add_flag("--headless", options.headless, "Run without a window, with fixed 1/60 s steps");
    app.add_option("--seconds", options.seconds, "Stop after this many seconds of game time")
        ->check(FiniteNonNegative);
    // Taken as text rather than as a number so that FrameCount judges what was typed; --level does
    // the same with LevelNumber.
    CLI::Option* frames =
        app.add_option_function<std::string>(
               "--frames", [&options](const std::string& text) { options.frames = std::stoull(text); },
               "With --headless: stop after N frames (or at --seconds, whichever comes first); --frames 1 "
               "times the boot to the first frame")
            ->type_name("N")
            ->check(FrameCount)
            ->needs(headless);
    app.add_option("--seed", options.seed, "Seed of the random generator, for reproducible runs");
    CLI::Option* level =
        app.add_option_function<std::string>(
               "--level", [&options](const std::string& text) { options.level = std::stoi(text); },
               "Play this defend level (1-150) with the saved player record, print a JSON summary line "
               "and exit; in a window unless --headless")
            ->type_name("N")
            ->check(LevelNumber);
    CLI::Option* script =
        app.add_option(
               "--script", options.script,
               "Play the line-based script FILE against the game (taps, drags, keys, waits, checks and "
               "pictures; see docs/scripting.md); a failed line exits with status 3")
            ->type_name("FILE");
    app.add_flag("--dev", options.dev,
                 "Test mode for this run: the developer console's button shows (tap it to open the console, "
                 "drag it to move it)");
    app.add_flag("--auto", options.autoBattle, "With --level: the heroes cast their skills by themselves");
    CLI::Option* shot =
        app.add_option("--screenshot", options.screenshot,
                       "Run to the game time of --at with fixed steps, draw that frame offscreen "
                       "(no display needed) and write it to FILE as a PNG, then exit; with --level, the time "
                       "counts from the start of that battle")
            ->type_name("FILE");
    // An exclusion works in both directions, so it is stated on one side only. It is set here
    // because both option pointers must exist first.
    script->excludes(shot)->excludes(level);
    // A battle and a picture end at their own frame.
    frames->excludes(shot)->excludes(level);
    app.add_option("--at", options.screenshotAt, "Game time in seconds of the --screenshot frame (default 2)")
        ->check(FiniteNonNegative)
        ->needs(shot);
    app.add_option_function<std::string>(
           "--window",
           [&options](const std::string& text) {
               // The result can be ignored: the check below has already accepted this text with
               // the same function.
               ParseWindowSize(text, options.windowWidth, options.windowHeight);
           },
           "Window (and screenshot) size in pixels, WxH (default 540x960); the game keeps its portrait shape "
           "inside it")
        ->type_name("WxH")
        ->check([](const std::string& text) {
            // Throwaway targets; the check only wants the verdict, and the callback above stores
            // the size.
            int w = 0, h = 0;
            return ParseWindowSize(text, w, h)
                       ? std::string()
                       : "expected WIDTHxHEIGHT with each side from 64 to 8192, got " + text;
        });
    AddSimCommand(app, options.sim, options.simulate);
}

// For "540x960" the separator is found at index 3 and the sides are "540" and "960". The caller's
// width and height change only when both sides are valid.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
    // Splits at the first separator; a second one, as in "540x960x2", ends up in the height and
    // fails the digit test.
    size_t x = text.find_first_of("xX");
    // Refuses a missing width or height. It also keeps empty texts from side, where all_of would
    // accept them and stoi would throw.
    if (x == std::string::npos || x == 0 || x + 1 >= text.size())
        return false;
    auto side = [](const std::string& s, int& out) {
        // Five digits at most, so stoi cannot overflow; 99999 is then refused by the range test.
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

std::vector<engine::DataDirectory::File> DataFiles() {
    constexpr size_t kFileCap = engine::AtomicFile::kMaxReadBytes;
    // SQLite keeps "-wal" and "-shm" files beside a database in write-ahead mode, and the first
    // can hold committed data that the database file lacks, so they are checked along with it.
    return {
        {PlayerDataManager::FileName, kFileCap},
        {engine::Settings::FileName, kFileCap},
        {engine::EncryptedStore::FileName, kFileCap},
        {engine::StoreKey::FileName, kFileCap},
        {DesktopHost::REMOTE_CONFIG_FILE, kFileCap},
        {DesktopHost::STATE_FILE, kFileCap},
        {engine::PlayerPrefs::FileName, kPrefsCap},
        {std::string(engine::PlayerPrefs::FileName) + "-wal", kPrefsCap},
        {std::string(engine::PlayerPrefs::FileName) + "-shm", kPrefsCap},
    };
}

int Run(const Options& options) {
    // Designers try changed content without rebuilding: the game, and the simulator's runs with it, read
    // their tables and templates from there.
    if (const char* content = std::getenv("CASTLE_CONTENT_DIR"); content && *content) {
        // With an error code is_directory does not throw; a path that is missing or cannot be
        // examined gives false and gets the same message.
        std::error_code ec;
        if (!std::filesystem::is_directory(content, ec)) {
            std::cerr << "castle-defence: CASTLE_CONTENT_DIR " << content << " is not a folder\n";
            return 1;
        }
        engine::Application::SetContentPath(content);
    }
    // The simulator makes a fresh data directory per run under its --out folder.
    if (options.simulate)
        return RunSim(options.sim);
    // Opened before the data directory is touched, so that the messages about recovered and
    // removed files further down can reach it.
    if (!options.logFile.empty()) {
        std::string error;
        if (!engine::Log::OpenFile(options.logFile, &error)) {
            std::cerr << "castle-defence: cannot write the log " << options.logFile << ": " << error << "\n";
            return 1;
        }
    }
    if (!options.bakeNavMeshes.empty())
        engine::BakedNavMesh::SetOutputDirectory(options.bakeNavMeshes);
    std::string dataDir = options.dataDir.empty() ? engine::Application::DefaultDataDir() : options.dataDir;
    // An empty text means success, here and for Lock and Check below.
    if (std::string why = engine::DataDirectory::Create(dataDir); !why.empty()) {
        std::cerr << "castle-defence: cannot create the data directory " << dataDir << ": " << why << "\n";
        return 1;
    }
    // The lock comes before recovery and clean-up because both change files that another process
    // using this directory might be writing.
    if (std::string why = engine::DataDirectory::Lock(dataDir); !why.empty()) {
        std::cerr << "castle-defence: " << why << "\n";
        return 1;
    }
    // Writes a killed run had made but not yet flushed are put in place before anything reads them.
    for (const std::string& recovered : engine::AtomicFile::RecoverPending(dataDir))
        engine::Log::Info("recovered " + recovered + ", written by a run that was stopped");
    // A file that is there but cannot be read is not damage: stop before anything could write over it.
    if (std::string why = engine::DataDirectory::Check(dataDir, DataFiles()); !why.empty()) {
        std::cerr << "castle-defence: " << why
                  << "; nothing was changed (fix the file's permissions or move it away, then start again)\n";
        return 1;
    }
    // Comes after the check, so a start refused above leaves these temporaries in place.
    for (const std::string& stale : engine::AtomicFile::RemoveStaleTemporaries(dataDir))
        engine::Log::Info("removed " + stale + ", left by a write that was cut short");
    engine::Application::SetPersistentDataPath(dataDir);
    // The game thread never waits for the device; every return below waits for the flushes instead.
    engine::AtomicFile::StartBackgroundFlush(dataDir);
    // The destructor runs on every way out from here on, after the runner has returned its code,
    // so whatever the runner wrote is covered. A new return needs no flush of its own.
    struct FlushAtReturn {
        ~FlushAtReturn() { engine::AtomicFile::FinishBackgroundFlush(); }
    } flushAtReturn;
    if (options.dev)
        engine::Settings::OverrideTestMode(true);
    // Broken content stops the run at once; the runners then say which file and why.
    engine::ContentFault::Clear();
    // Ends the current world's run instead of the process, so control comes back here normally.
    // With no current world there is nothing to quit.
    engine::ContentFault::SetHandler([] {
        if (engine::World* world = engine::World::Current())
            world->Quit();
    });
    // The order of the branches decides between flags: --screenshot wins over --headless, and a
    // window is used only when neither is given.
    if (options.level) {
        BattleRunOptions battle;
        battle.level = *options.level;
        battle.autoBattle = options.autoBattle;
        // Without --seed a battle uses seed 1, so the seed does not differ between runs.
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
    // The fault handler ends the game through an ordinary Quit, so the code alone may not show the
    // fault. A recorded fault therefore replaces it with 1.
    const int code = RunGame(options);
    if (engine::ContentFault::Any()) {
        std::cerr << "castle-defence: " << engine::ContentFault::Message() << "\n";
        return 1;
    }
    return code;
}

} // namespace desktop
