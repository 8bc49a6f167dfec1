// The rising upgrade tip: it starts on its button, grows and rises 200 units in a second, fades over the
// last fifth and closes itself; it takes no taps and several may rise together.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/UiComponents.h"
#include "game/screens/UpgradeTipsDialog.h"
#include "support/DialogWorld.h"

namespace {

// Starts upgrade tips in both ways, from a screen point in a context and from a button, and
// samples position, scale and alpha as Run advances time. Either way the start is turned into
// canvas units from the centre, which StartPosition() reports. The dialog then animates tipTr and
// canvasGroup without help and leaves the dialog stack when it is done.
class UpgradeTipsDialogTest : public testutil::DialogWorldTest {};

TEST_F(UpgradeTipsDialogTest, RisesFromItsButtonFadesAtTheEndAndCloses) {
    // 540x960 screen, 1080-unit canvas: a screen point of (270, 480) + (50, -100) pixels is (100, -200)
    // units from the centre.
    UpgradeTipsDialogContext context;
    // The canvas is twice as wide in units as the screen is in pixels, so 320 - 270 = 50 pixels
    // become 100 units and 380 - 480 = -100 become -200.
    context.pos = {320, 380};
    context.info = "Lv 2";
    engine::Time::SetTimeScale(0); // also over a stopped game
    UpgradeTipsDialog* tip = UpgradeTipsDialog::ShowDialog(context);
    ASSERT_NE(tip, nullptr);
    ASSERT_TRUE(tip->tipTr && tip->tipTxt && tip->canvasGroup);
    EXPECT_EQ(tip->tipTxt->text(), "Lv 2");
    EXPECT_NEAR(tip->StartPosition().x, 100, 0.5f);
    EXPECT_NEAR(tip->StartPosition().y, -200, 0.5f);
    EXPECT_FLOAT_EQ(tip->tipTr->localScale().x, 0);

    Run(0.5);
    EXPECT_GT(tip->tipTr->localPosition().y, -200);
    EXPECT_LT(tip->tipTr->localPosition().y, 0);
    EXPECT_NEAR(tip->tipTr->localPosition().x, 100, 0.5f);
    EXPECT_FLOAT_EQ(tip->canvasGroup->alpha(), 1) << "no fade before 0.8 s";
    Run(0.4);
    EXPECT_GT(tip->canvasGroup->alpha(), 0);
    EXPECT_LT(tip->canvasGroup->alpha(), 1);
    // At 0.9 s an even rise would still be at -20, so the 3 unit tolerance holds only for a rise
    // that slows towards its end.
    EXPECT_NEAR(tip->tipTr->localPosition().y, 0, 3) << "nearly 200 above its start";
    EXPECT_TRUE(Dialog::CheckDialogShowing("UpgradeTipsDialog"));
    // 0.5 + 0.4 + 0.15 is 1.05 s, just past the one second life.
    Run(0.15);
    EXPECT_FALSE(Dialog::CheckDialogShowing("UpgradeTipsDialog"));
    EXPECT_TRUE(silent->plays().empty()) << "no open sound";
}

TEST_F(UpgradeTipsDialogTest, TipsRiseTogetherFromTheirControlsAndTakeNoTaps) {
    engine::GameObject* canvas = world->CreateGameObject("Camp");
    canvas->AddComponent<engine::Canvas>();
    auto* scaler = canvas->AddComponent<engine::CanvasScaler>();
    scaler->SetUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    // The same 1080 unit width as the dialog's canvas, so the button's anchored position can be
    // compared directly with StartPosition().
    scaler->SetReferenceResolution({1080, 1920});
    canvas->AddComponent<engine::GraphicRaycaster>();
    engine::GameObject* wall = world->CreateGameObject("wallBtn");
    wall->transform()->SetParent(canvas->transform(), false);
    engine::RectTransform::Of(wall)->SetSizeDelta({300, 150});
    engine::RectTransform::Of(wall)->SetAnchoredPosition({-300, -500});
    wall->AddComponent<engine::Image>();
    int clicks = 0;
    wall->AddComponent<engine::Button>()->onClick.Subscribe([&] { ++clicks; });
    Run(0.05);

    UpgradeTipsDialog* first = UpgradeTipsDialog::ShowDialog(wall->GetComponent<engine::Button>(), "Lv 2");
    UpgradeTipsDialog* second = UpgradeTipsDialog::ShowDialog(wall->GetComponent<engine::Button>(), "Lv 2");
    ASSERT_TRUE(first && second);
    // Unlike TipsDialog, an equal text does not bring back the tip that is already up.
    EXPECT_NE(first, second) << "an upgrade tip always shows";
    EXPECT_NEAR(first->StartPosition().x, -300, 0.5f);
    EXPECT_NEAR(first->StartPosition().y, -500, 0.5f);
    // Both tips are still up at 0.3 s, so the click is made with them on screen.
    Run(0.3);
    Click(wall->GetComponent<engine::Button>());
    EXPECT_EQ(clicks, 1) << "the button under a rising tip still takes the tap";
}

} // namespace
