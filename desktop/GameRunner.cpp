#include "desktop/GameRunner.h"

#include <chrono>
#include <iostream>
#include <memory>
#include <optional>

#include "desktop/BattleRunner.h"
#include "desktop/DesktopHost.h"
#include "desktop/Renderer.h"
#include "desktop/Window.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/io/SaveQueue.h"
#include "engine/prefs/EncryptedStore.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/app/Boot.h"
#include "game/ui/Dialog.h"

namespace desktop {

namespace {

// Plays to the asked game time with fixed steps and writes that frame, drawn without a window, as a PNG.
int RunScreenshot(engine::World& world, const Options& options) {
    try {
        OffscreenCanvas canvas(options.windowWidth, options.windowHeight);
        Renderer drawer(canvas.renderer());
        // Texts are measured with the real fonts from the first frame on, so layouts match the picture.
        drawer.InstallUiServices();
        world.RunFor(options.screenshotAt);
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

int RunGame(const Options& options) {
    uint32_t seed = options.seed
                        ? *options.seed
                        : static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    engine::Random::InitState(seed);

    engine::World world;
    InstallDesktopHost();
    Boot::CreateStartScene(world);

    int code = 0;
    if (!options.screenshot.empty()) {
        code = RunScreenshot(world, options);
    } else if (options.headless) {
        if (options.seconds) {
            world.RunFor(*options.seconds);
        } else {
            while (!world.quitRequested())
                world.Step(engine::World::kFixedStep);
        }
    } else {
        code = RunWindow(world, options);
    }
    // Quitting is a save point; a save that still fails is an error of the run.
    if (!engine::SaveQueue::Flush()) {
        std::cerr << "castle-defence: not everything could be saved (see above)\n";
        code = code ? code : 1;
    }
    engine::PlayerPrefs::Close();
    engine::EncryptedStore::Close();
    return code;
}

} // namespace desktop
