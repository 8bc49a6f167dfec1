#include <gtest/gtest.h>

#include "desktop/SpeedKeys.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

TEST(SpeedKeys, SpacePausesAndResumesAtItsSpeedAndDSwitchesDoubleSpeed) {
    engine::World world;
    desktop::SpeedKeys keys;
    engine::Time::SetTimeScale(1);
    keys.ToggleDoubleSpeed();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.7f);
    keys.TogglePause();
    EXPECT_EQ(engine::Time::timeScale(), 0);
    keys.ToggleDoubleSpeed();
    EXPECT_EQ(engine::Time::timeScale(), 0) << "a paused battle stays paused";
    keys.TogglePause();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.7f) << "play resumes at the speed it had";
    keys.ToggleDoubleSpeed();
    EXPECT_EQ(engine::Time::timeScale(), 1);
}
