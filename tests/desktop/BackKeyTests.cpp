/*
 * Checks what one press of Esc takes back, by calling the desktop's back action on a world with a
 * chooser behind two notices. Each call undoes one layer, the topmost notice first and the chooser
 * last, and returns whether it found one; the false from the fourth call is what leaves the window
 * free to close. Frames are stepped after opening and closing dialogs so that the changes can
 * settle.
 */
#include <gtest/gtest.h>

#include <memory>

#include "desktop/BackKey.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/io/TempDataDir.h"
#include "engine/ui/Input.h"
#include "engine/ui/UiComponents.h"
#include "game/battle/MoveSkill.h"
#include "game/player/GameOptions.h"
#include "game/ui/Dialog.h"
#include "game/ui/MessageDialog.h"
#include "support/DialogWorld.h"

namespace {

class BackKeyTest : public testutil::DialogWorldTest {
protected:
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world->Step(engine::World::kFixedStep);
    }
};

TEST_F(BackKeyTest, EscClosesTheTopDialogThenCancelsTheChooserThenLetsTheWindowClose) {
    // The chooser of a battle, open behind two notices.
    engine::GameObject* overlay = world->CreateGameObject("MoveSkill");
    MoveSkill* chooser = overlay->AddComponent<MoveSkill>();
    Frames(1);
    bool cast = false;
    chooser->Show([&](engine::Vector3) { cast = true; });
    ASSERT_NE(MessageDialog::ShowDialog("First", "under"), nullptr);
    ASSERT_NE(MessageDialog::ShowDialog("Second", "on top"), nullptr);
    Frames(2);

    EXPECT_TRUE(desktop::RunBackAction());
    Frames(1);
    ASSERT_NE(Dialog::GetShowingDialog("MessageDialog"), nullptr);
    EXPECT_EQ(static_cast<MessageDialog*>(Dialog::GetShowingDialog("MessageDialog"))->dialogContext.title,
              "First");
    EXPECT_TRUE(desktop::RunBackAction());
    Frames(1);
    EXPECT_FALSE(Dialog::HasDialogShowing());
    EXPECT_TRUE(chooser->IsShowing());

    EXPECT_TRUE(desktop::RunBackAction());
    // No frame is stepped here: the chooser must hide within the call itself, and cancelling it
    // must not run the cast callback.
    EXPECT_FALSE(chooser->IsShowing());
    EXPECT_FALSE(cast);
    EXPECT_FALSE(desktop::RunBackAction()) << "nothing left to go back from";
}

} // namespace
