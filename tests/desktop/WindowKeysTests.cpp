/*
 * Opens a window on SDL's offscreen and dummy drivers and checks how pausing and the speed switch
 * act together on the global time scale.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "desktop/Window.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

TEST(WindowKeys, SpacePausesAndResumesAtItsSpeedAndDSwitchesDoubleSpeed) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::World world;
    desktop::Options options;
    desktop::GameWindow window(options);
    if (!window.ok())
        GTEST_SKIP() << "no offscreen window here: " << window.error();
    engine::Time::SetTimeScale(1);
    window.ToggleDoubleSpeed();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.7f);
    window.TogglePause();
    EXPECT_EQ(engine::Time::timeScale(), 0);
    // A switch made during a pause is dropped: play resumes at 1.7, not 1.
    window.ToggleDoubleSpeed();
    EXPECT_EQ(engine::Time::timeScale(), 0) << "a paused battle stays paused";
    window.TogglePause();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.7f) << "play resumes at the speed it had";
    window.ToggleDoubleSpeed();
    EXPECT_EQ(engine::Time::timeScale(), 1);
}
