#include "desktop/GameRunner.h"

#include <chrono>
#include <iostream>

#include "desktop/DesktopHost.h"
#include "desktop/Window.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/app/Boot.h"

namespace desktop {

int RunGame(const Options& options) {
    uint32_t seed = options.seed
                        ? *options.seed
                        : static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    engine::Random::InitState(seed);

    engine::World world;
    InstallDesktopHost();
    Boot::CreateStartScene(world);

    int code = 0;
    if (options.headless) {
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
