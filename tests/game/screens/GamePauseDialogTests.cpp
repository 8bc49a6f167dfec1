// The pause window holds the game at time scale 0 and gives the earlier scale back however it goes.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/screens/GamePauseDialog.h"
#include "tests/game/screens/ScreenDialogFixture.h"

namespace screens_test {
namespace {

using GamePauseDialogTest = ScreenDialogTest;

TEST_F(GamePauseDialogTest, ResumeFreezesTheGameWhileUpAndRestoresTheEarlierTimeScale) {
    // 1.7 is neither the stopped nor the normal scale, so a dialog that simply set 1 on closing
    // would fail below.
    engine::Time::SetTimeScale(1.7f);
    GamePauseDialog* dialog = GamePauseDialog::ShowDialog(nullptr);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);
    // No appearance: the window is there at once.
    ASSERT_TRUE(dialog->frameImage);
    EXPECT_FLOAT_EQ(dialog->frameImage->localScale().x, 1);
    Run(0.5);
    // Frames still advance while the scale is 0, and half a second of them does not bring the time
    // back.
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);

    engine::Ref<engine::GameObject> obj = dialog->gameObject();
    Click(dialog->resumeButton.get());
    // The window is destroyed within the click, with no Run needed, and the scale is already back
    // on the next line.
    EXPECT_FALSE(obj);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.7f);
    EXPECT_FALSE(CampRequested());
    EXPECT_EQ(Plays("btn_click"), 1);
}

TEST_F(GamePauseDialogTest, HomeClosesAndLoadsTheCamp) {
    GamePauseDialog* dialog = GamePauseDialog::ShowDialog(nullptr);
    ASSERT_NE(dialog, nullptr);
    Click(dialog->homeButton.get());
    EXPECT_TRUE(CampRequested());
    EXPECT_TRUE(Dialog::dialogs.empty());
    // This test sets no scale of its own, so the one given back is the normal 1.
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(GamePauseDialogTest, DestroyedWithItsSceneItStillGivesTheTimeBack) {
    engine::Time::SetTimeScale(1.7f);
    engine::GameObject* scene = world->CreateGameObject("BattleScreen");
    GamePauseDialog* dialog = GamePauseDialog::ShowDialog(nullptr);
    ASSERT_NE(dialog, nullptr);
    // Hangs the dialog under the scene object, so it is destroyed along with it and no button or
    // Close call is involved. Giving the scale back must therefore also work on that path.
    dialog->transform()->SetParent(scene->transform(), false);
    engine::Destroy(scene);
    Run(0.1);
    // The stack must not keep an entry for a window that was destroyed from outside.
    EXPECT_FALSE(Dialog::CheckDialogShowing("GamePauseDialog"));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.7f);
}

TEST_F(GamePauseDialogTest, ASecondRequestWhileOneIsUpIsIgnored) {
    engine::Time::SetTimeScale(1.7f);
    ASSERT_NE(GamePauseDialog::ShowDialog(nullptr), nullptr);
    // A second pause would remember 0 and leave the game frozen after both closed.
    EXPECT_EQ(GamePauseDialog::ShowDialog(nullptr), nullptr);
    EXPECT_EQ(Dialog::dialogs.size(), 1u);
    Dialog::CloseAllDialogs(false);
    Run(0.1);
    // With one dialog opened, closing everything brings back 1.7, the scale from before the first
    // request.
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.7f);
}

} // namespace
} // namespace screens_test
