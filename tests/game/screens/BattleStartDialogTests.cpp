// The start banner plays on real time with its three cues, then closes and starts the battle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/screens/BattleStartDialog.h"
#include "tests/game/screens/ScreenDialogFixture.h"

namespace screens_test {
namespace {

using BattleStartDialogTest = ScreenDialogTest;

// Plays the battle start banner with the game clock stopped and samples it at 0.2, 0.8, 1.2 and
// 2.0 s. The samples follow the shield, the swords and the VS text through their stages, and the
// sound list grows along with them. The start action must run once, after the banner has left the
// dialog list, and the clock must stay stopped.
TEST_F(BattleStartDialogTest, TheBannerPlaysWhileTheGameIsStoppedThenClosesAndStartsTheBattle) {
    engine::Time::SetTimeScale(0);
    int started = 0;
    // Begins as true so that the final check passes only if the action ran and found the banner
    // gone.
    bool upWhenStarted = true;
    BattleStartDialog* dialog = BattleStartDialog::ShowDialog([&] {
        ++started;
        upWhenStarted = Dialog::CheckDialogShowing("BattleStartDialog");
    });
    ASSERT_NE(dialog, nullptr);
    engine::Ref<engine::GameObject> obj = dialog->gameObject();
    engine::Transform* shield = dialog->shield->transform();
    engine::Transform* left = dialog->swordLeft->transform();
    engine::Transform* right = dialog->swordRight->transform();
    // The first cue plays as the banner is shown, before a frame has run.
    EXPECT_EQ(Clips(), std::vector<std::string>{"battleStart0"});
    EXPECT_FALSE(dialog->swordLeft->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(dialog->vsText->color().a, 0);
    EXPECT_FLOAT_EQ(dialog->vsText->transform()->localScale().x, 10);

    Run(0.2);
    EXPECT_TRUE(dialog->shield->gameObject()->activeSelf());
    EXPECT_FALSE(dialog->swordLeft->gameObject()->activeSelf());
    // Swords in place and VS landed after 0.75 s; the pulse is under way.
    Run(0.6);
    EXPECT_TRUE(dialog->swordRight->gameObject()->activeSelf());
    EXPECT_NEAR(left->localPosition().x, -40, 0.01f);
    EXPECT_NEAR(left->localPosition().y, 40, 0.01f);
    EXPECT_NEAR(right->localPosition().x, 40, 0.01f);
    EXPECT_FLOAT_EQ(dialog->vsText->color().a, 1);
    EXPECT_GT(shield->localScale().x, 1.1f);
    // The list is cumulative and ordered, so a repeated or early cue fails as well as a missing
    // one.
    EXPECT_EQ(Clips(), (std::vector<std::string>{"battleStart0", "battleStart1", "battleStart2"}));
    EXPECT_EQ(started, 0);

    // Back to size, a pause, then it flattens away (1.83 s in all).
    Run(0.4);
    EXPECT_NEAR(shield->localScale().x, 1, 0.01f);
    // Reaches 2.0 s, beyond the full 1.83 s, so the dialog has been destroyed and the Ref tests
    // false.
    Run(0.8);
    EXPECT_FALSE(obj);
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(upWhenStarted);
    EXPECT_EQ(Plays("dialogOpen"), 0);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);
}

// A null action must be skipped, not called, and the banner must still leave the dialog list
// empty.
TEST_F(BattleStartDialogTest, WithoutAStartActionTheBannerStillCloses) {
    BattleStartDialog* dialog = BattleStartDialog::ShowDialog(nullptr);
    ASSERT_NE(dialog, nullptr);
    engine::Ref<engine::GameObject> obj = dialog->gameObject();
    Run(2);
    EXPECT_FALSE(obj);
    EXPECT_TRUE(Dialog::dialogs.empty());
}

} // namespace
} // namespace screens_test
