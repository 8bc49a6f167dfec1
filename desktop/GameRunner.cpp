#include "desktop/GameRunner.h"

#include <chrono>
#include <iostream>

#include "desktop/DesktopHost.h"
#include "desktop/Renderer.h"
#include "desktop/Window.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/app/Boot.h"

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
    // Preferences changed since the last save point are written when the game ends.
    engine::PlayerPrefs::Close();
    return code;
}

} // namespace desktop
