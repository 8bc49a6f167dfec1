/*
 * Checks the pause and double speed keys in two settings: in a bare world, where the result is
 * read from the time scale alone, and with a battle canvas, where they also open the pause dialog
 * and store the speed choice. The time scale is global, so both settings start from 1.
 */
#include <gtest/gtest.h>

#include "desktop/SpeedKeys.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/io/TempDataDir.h"
#include "engine/ui/EventSystem.h"
#include "game/player/CPlayerPrefs.h"
#include "game/player/GameOptions.h"
#include "game/player/PrefKeys.h"
#include "game/screens/BattleCanvas.h"
#include "game/ui/Dialog.h"

TEST(SpeedKeys, SpacePausesAndResumesAtItsSpeedAndDSwitchesDoubleSpeed) {
    engine::World world;
    desktop::SpeedKeys keys;
    engine::Time::SetTimeScale(1);
    keys.ToggleDoubleSpeed();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.7f);
    keys.TogglePause();
    EXPECT_EQ(engine::Time::timeScale(), 0);
    // Pressed while paused, this changes neither the 0 nor the speed to come back to: the next
    // TogglePause gives 1.7, not 1.
    keys.ToggleDoubleSpeed();
    EXPECT_EQ(engine::Time::timeScale(), 0) << "a paused battle stays paused";
    keys.TogglePause();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.7f) << "play resumes at the speed it had";
    keys.ToggleDoubleSpeed();
    EXPECT_EQ(engine::Time::timeScale(), 1);
}

namespace {

class SpeedKeysHud : public testutil::TempDataDir {
protected:
    void SetUp() override {
        TempDataDir::SetUp();
        // GameOptions is one shared instance, so it is reloaded after the base class has set up,
        // and again after it has torn down, to keep one test's options out of the next.
        GameOptions::Instance().Reload();
        Dialog::ClearAllDialogs();
        engine::Time::SetTimeScale(1);
    }
    void TearDown() override {
        Dialog::ClearAllDialogs();
        engine::Time::SetTimeScale(1);
        TempDataDir::TearDown();
        GameOptions::Instance().Reload();
    }
};

TEST_F(SpeedKeysHud, WithABattleHudTheKeysPressItsPauseAndDoubleSpeedButtons) {
    engine::World world;
    world.CreateGameObject("EventSystem")->AddComponent<engine::EventSystem>();
    world.CreateGameObject("BattleCanvas")->AddComponent<BattleCanvas>();
    world.Step(engine::World::kFixedStep);
    desktop::SpeedKeys keys;

    keys.ToggleDoubleSpeed();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.7f);
    EXPECT_TRUE(CPlayerPrefs::GetBool(PrefKeys::DoubleSpeed, false)) << "the switch's choice is kept";

    keys.TogglePause();
    EXPECT_TRUE(Dialog::CheckDialogShowing("GamePauseDialog"));
    EXPECT_EQ(engine::Time::timeScale(), 0);
    keys.ToggleDoubleSpeed();
    EXPECT_EQ(engine::Time::timeScale(), 0) << "the paused game stays paused";
    keys.TogglePause();
    // The dialog is checked only after another step of the world.
    world.Step(engine::World::kFixedStep);
    EXPECT_FALSE(Dialog::CheckDialogShowing("GamePauseDialog"));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.7f);
}

} // namespace
