#include "desktop/GameRunner.h"

#include <chrono>
#include <cstdint>
#include <iostream>
#include <memory>
#include <optional>

#include "desktop/BackKey.h"
#include "desktop/BattleRunner.h"
#include "desktop/DesktopHost.h"
#include "desktop/Renderer.h"
#include "desktop/ScriptRunner.h"
#include "desktop/SpeedKeys.h"
#include "desktop/Window.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/SaveQueue.h"
#include "engine/prefs/EncryptedStore.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/app/Boot.h"
#include "game/ui/Dialog.h"

namespace desktop {

namespace {

// One frame of the game as the front end runs it: the step, then what the host has for the screen.
void Frame(engine::World& world, float step) {
    world.Step(step);
    ShowPendingToasts();
}

// World::RunFor with the front end's frames, and at most `maxFrames` of them.
void RunFramesFor(engine::World& world, double gameSeconds, uint64_t maxFrames = 100000000) {
    const double end = engine::Time::timeAsDouble() + gameSeconds;
    for (uint64_t frames = 0;
         frames < maxFrames && !world.quitRequested() && engine::Time::timeAsDouble() + 1e-9 < end; ++frames)
        Frame(world, engine::World::kFixedStep);
}

// Plays to the asked game time with fixed steps and writes that frame, drawn without a window, as a PNG.
int RunScreenshot(engine::World& world, const Options& options) {
    try {
        OffscreenCanvas canvas(options.windowWidth, options.windowHeight);
        Renderer drawer(canvas.renderer());
        // Texts are measured with the real fonts from the first frame on, so layouts match the picture.
        drawer.InstallUiServices();
        RunFramesFor(world, options.screenshotAt);
        drawer.DrawFrame(world);
        std::string error;
        if (!canvas.SavePng(options.screenshot, error)) {
            std::cerr << "castle-defence: cannot write the screenshot " << options.screenshot << ": " << error
                      << "\n";
            return 1;
        }
    } catch (const std::exception& e) {
        std::cerr << "castle-defence: cannot draw the screenshot: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

} // namespace

int RunBattleWindow(BattleRunOptions battle, const Options& options) {
    GameWindow window(options);
    if (!window.ok()) {
        std::cerr << "castle-defence: " << window.error() << "\n";
        return 1;
    }
    bool closed = false;
    std::optional<double> start;
    // The person at the window follows the guides.
    battle.followGuides = false;
    battle.afterFrame = [&](engine::World& world) {
        if (!start)
            start = engine::Time::timeAsDouble();
        // --seconds ends the watching as closing the window would.
        const bool timeUp = options.seconds && engine::Time::timeAsDouble() - *start >= *options.seconds;
        if (timeUp || !window.PumpEvents()) {
            closed = true;
            world.Quit();
            return;
        }
        window.Present(world);
        window.PaceTo(engine::World::kFixedStep);
    };
    // The result window stays until it closes itself (or its Home button, Esc or the window close it).
    battle.afterResult = [&](engine::World& world) {
        return !closed && !world.quitRequested() && Dialog::CheckDialogShowing("GameEndDialog");
    };
    std::string error;
    std::optional<BattleSummary> summary = PlayBattle(battle, &error);
    if (!summary) {
        if (closed)
            return 0; // the player left before the end
        std::cerr << "castle-defence: " << error << "\n";
        return 1;
    }
    std::cout << summary->ToJson() << std::endl;
    return SavedOrSay(*summary);
}

int RunBattleScreenshot(BattleRunOptions battle, const Options& options) {
    std::unique_ptr<OffscreenCanvas> canvas;
    std::unique_ptr<Renderer> drawer;
    try {
        canvas = std::make_unique<OffscreenCanvas>(options.windowWidth, options.windowHeight);
    } catch (const std::exception& e) {
        std::cerr << "castle-defence: cannot draw the screenshot: " << e.what() << "\n";
        return 1;
    }
    drawer = std::make_unique<Renderer>(canvas->renderer());
    drawer->InstallUiServices();
    bool drawn = false;
    std::optional<double> start;
    // The run stops right after the frame is drawn; a battle still going then is what was asked for.
    battle.maxGameSeconds = options.screenshotAt + 0.05;
    battle.afterFrame = [&](engine::World& world) {
        if (!start)
            start = engine::Time::timeAsDouble();
        if (!drawn && engine::Time::timeAsDouble() - *start + 1e-6 >= options.screenshotAt) {
            drawer->DrawFrame(world);
            drawn = true;
        }
    };
    // A time past the battle's end pictures the result window while it is up.
    battle.afterResult = [&](engine::World&) {
        return !drawn && Dialog::CheckDialogShowing("GameEndDialog");
    };
    std::string error;
    std::optional<BattleSummary> summary = PlayBattle(battle, &error);
    if (!drawn) {
        std::cerr << "castle-defence: no screenshot: "
                  << (summary ? "the battle ended after " + std::to_string(summary->seconds) +
                                    " s and its result window closed before the asked time"
                              : error)
                  << "\n";
        return 1;
    }
    if (!canvas->SavePng(options.screenshot, error)) {
        std::cerr << "castle-defence: cannot write the screenshot " << options.screenshot << ": " << error
                  << "\n";
        return 1;
    }
    return 0;
}

// The script's hands: keys as the keyboard gives them, pictures drawn offscreen.
void EquipScript(ScriptRunner& script, engine::World& world, const Options& options, SpeedKeys& keys,
                 std::unique_ptr<OffscreenCanvas>& canvas, std::unique_ptr<Renderer>& drawer) {
    script.pressKey = [&world, &keys](const std::string& key) {
        if (key == "Escape" || key == "Esc" || key == "Back") {
            if (!RunBackAction())
                world.Quit();
        } else if (key == "Space") {
            keys.TogglePause();
        } else if (key == "D" || key == "d") {
            keys.ToggleDoubleSpeed();
        } else {
            return false;
        }
        return true;
    };
    script.screenshot = [&options, &canvas, &drawer](engine::World& w, const std::string& file,
                                                     std::string& error) {
        try {
            if (!canvas) {
                canvas = std::make_unique<OffscreenCanvas>(options.windowWidth, options.windowHeight);
                drawer = std::make_unique<Renderer>(canvas->renderer());
            }
        } catch (const std::exception& e) {
            error = e.what();
            return false;
        }
        drawer->DrawFrame(w);
        return canvas->SavePng(file, error);
    };
}

int RunGame(const Options& options) {
    uint32_t seed = options.seed
                        ? *options.seed
                        : static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    engine::Random::InitState(seed);

    ScriptRunner script;
    if (!options.script.empty()) {
        std::string error;
        if (!script.Load(options.script, error)) {
            std::cerr << "castle-defence: " << error << "\n";
            return 2;
        }
    }
    engine::World world;
    InstallDesktopHost();
    Boot::CreateStartScene(world);

    SpeedKeys keys;
    std::unique_ptr<OffscreenCanvas> scriptCanvas;
    std::unique_ptr<Renderer> scriptDrawer;
    int code = 0;
    if (!options.script.empty()) {
        EquipScript(script, world, options, keys, scriptCanvas, scriptDrawer);
        auto afterFrame = [&script](engine::World& w) {
            if (!script.AfterFrame(w) && !script.failed())
                w.Quit();
            return !script.failed();
        };
        if (options.headless) {
            // The script ends the run; --seconds and --frames still bound it.
            for (uint64_t frames = 0; !world.quitRequested() && !script.failed();) {
                if (options.frames && frames >= *options.frames)
                    break;
                Frame(world, engine::World::kFixedStep);
                ++frames;
                afterFrame(world);
                if (options.seconds && engine::Time::time() >= *options.seconds)
                    break;
            }
        } else {
            code = RunWindow(world, options, afterFrame);
        }
        if (script.failed()) {
            std::cerr << "castle-defence: " << script.failure() << "\n";
            code = 3;
        }
    } else if (!options.screenshot.empty()) {
        code = RunScreenshot(world, options);
    } else if (options.headless) {
        if (options.seconds || options.frames) {
            RunFramesFor(world, options.seconds.value_or(1e300), options.frames.value_or(UINT64_MAX));
        } else {
            while (!world.quitRequested())
                Frame(world, engine::World::kFixedStep);
        }
    } else {
        code = RunWindow(world, options);
    }
    // Quitting is a save point; a save that still fails is an error of the run.
    bool saved = engine::SaveQueue::Flush();
    engine::PlayerPrefs::Close();
    engine::EncryptedStore::Close();
    saved = engine::AtomicFile::WaitForBackgroundFlush() && saved;
    if (!saved) {
        std::cerr << "castle-defence: not everything could be saved (see above)\n";
        code = code ? code : 1;
    }
    return code;
}

} // namespace desktop
