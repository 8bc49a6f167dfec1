// The spotlight guide: only the shown control takes taps, the back action keeps it, and pressing the control
// closes the guide before the control does its own job, once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/UiComponents.h"
#include "game/screens/CommonGuideDialog.h"
#include "game/ui/MessageDialog.h"
#include "support/DialogWorld.h"

namespace {

// Puts two buttons on a canvas, opens the guide over one control and sends clicks to see who gets
// them. The guide's close callback and the statistics button's action write to the same list,
// order, so a test can tell which ran first. The wall button stands for everything the guide
// covers and only counts its clicks. Most checks need Run between the steps, since the guide's
// placing and the clean-up after it take some frames.
class CommonGuideDialogTest : public testutil::DialogWorldTest {
protected:
    void BeforeWorld() override {}

    void SetUp() override {
        // The base set-up comes first because the lines below already create objects in world.
        DialogWorldTest::SetUp();
        engine::GameObject* root = world->CreateGameObject("CampCanvas");
        auto* canvas = root->AddComponent<engine::Canvas>();
        canvas->SetSortingLayerName("UI");
        auto* scaler = root->AddComponent<engine::CanvasScaler>();
        scaler->SetUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
        scaler->SetReferenceResolution({1080, 1920});
        root->AddComponent<engine::GraphicRaycaster>();
        screen = root->transform();
        // The centres are 500 apart and the buttons 300 wide, which leaves a gap of 200, so a
        // click on one cannot land on the other.
        statsBtn = MakeButton("statsBtn", {-250, -400});
        wallBtn = MakeButton("wallBtn", {250, -400});
        // The statistics button opens a dialog, as the camp's does.
        statsBtn->onClick.Subscribe([this] {
            // Logged before the dialog is opened, so the entry marks the moment the button's
            // action starts.
            order.push_back("click");
            MessageDialog::ShowDialog("Statistics", "No battle yet");
        });
        wallBtn->onClick.Subscribe([this] { ++wallClicks; });
        Run(0.05);
    }

    // Makes a 300 by 160 button under the shared canvas. It has no click actions; the caller
    // subscribes what it needs.
    engine::Button* MakeButton(const std::string& name, engine::Vector2 at) {
        engine::GameObject* go = world->CreateGameObject(name);
        go->transform()->SetParent(screen, false);
        auto* rt = engine::RectTransform::Of(go);
        rt->SetSizeDelta({300, 160});
        rt->SetAnchoredPosition(at);
        go->AddComponent<engine::Image>();
        return go->AddComponent<engine::Button>();
    }

    // Opens a guide whose lifted control and pointed-at target are the same transform, then runs
    // 0.2 seconds so that it is placed when the test looks at it. The result may be null, so
    // callers assert on it before use.
    CommonGuideDialog* Guide(engine::Component* control, float timeScale = 1, bool transparent = false) {
        CommonGuideDialog* guide = CommonGuideDialog::ShowDialog(
            control->transform(), control->transform(), "Tap to see who fought best",
            [this] { order.push_back("close"); }, timeScale, transparent, 3, 0, 180, 30);
        Run(0.2);
        return guide;
    }

    static int MessageDialogsUp() {
        // Counts only live stack entries of the message type. An entry that is already on its way
        // out is left out, so the result is what the player would see.
        int n = 0;
        for (const auto& e : Dialog::dialogs)
            if (Dialog::IsLive(e) && dynamic_cast<MessageDialog*>(e.get()))
                ++n;
        return n;
    }

    engine::Transform* screen = nullptr;
    engine::Button* statsBtn = nullptr;
    engine::Button* wallBtn = nullptr;
    // What ran, in sequence: "close" from the guide's callback, "click" from the statistics
    // button.
    std::vector<std::string> order;
    int wallClicks = 0;
};

TEST_F(CommonGuideDialogTest, OnlyTheShownControlTakesTapsAndTheBackActionKeepsTheGuide) {
    CommonGuideDialog* guide = Guide(statsBtn);
    ASSERT_NE(guide, nullptr);
    EXPECT_TRUE(guide->IsPlaced());
    ASSERT_TRUE(guide->hand && guide->textGuide);
    EXPECT_EQ(guide->hand->parent(), statsBtn->transform()) << "the hand points at the control";
    EXPECT_EQ(guide->textGuide->parent(), statsBtn->transform());
    // 180 is the height Guide passes to ShowDialog; the text sits that far above the control's own
    // origin.
    EXPECT_FLOAT_EQ(guide->textGuide->localPosition().y, 180);
    EXPECT_TRUE(guide->textGuide->gameObject()->activeInHierarchy());
    EXPECT_EQ(guide->textGuide->gameObject()->GetComponentInChildren<engine::Text>()->text(),
              "Tap to see who fought best");
    EXPECT_NEAR(guide->background->color().a, 0.6f, 1e-4f);
    // The button was made without a Canvas, so one found here was put there by the guide. With its
    // own sorting order it is drawn apart from the canvas it sits under.
    auto* lifted = statsBtn->GetComponent<engine::Canvas>();
    ASSERT_NE(lifted, nullptr);
    EXPECT_TRUE(lifted->overrideSorting());
    EXPECT_EQ(lifted->sortingOrder(), CommonGuideDialog::kControlSortingOrder);
    EXPECT_EQ(guide->GetComponent<engine::Canvas>()->sortingOrder(), CommonGuideDialog::kSortingOrder);

    Click(wallBtn);
    EXPECT_EQ(wallClicks, 0) << "the backdrop covers every other control";
    // True means the request was consumed, not that something closed. A caller must not take it as
    // proof that the stack got shorter.
    EXPECT_TRUE(Dialog::TryCloseDialog()) << "the back action is used";
    EXPECT_TRUE(Dialog::CheckDialogShowing("CommonGuideDialog")) << "but does not close the guide";
    // Neither callback ran: the tap on the wall button and the back action both left the guide
    // untouched.
    EXPECT_TRUE(order.empty());
    EXPECT_TRUE(silent->plays().empty()) << "a guide plays no open sound";
}

TEST_F(CommonGuideDialogTest, PressingAControlThatOpensADialogClosesTheGuideThenOpensThatDialogOnce) {
    ASSERT_NE(Guide(statsBtn), nullptr);
    Click(statsBtn);
    // The guide has to be gone before the button's action opens its own dialog; the other way
    // round, closing the guide could take the new dialog with it.
    EXPECT_EQ(order, (std::vector<std::string>{"close", "click"}));
    EXPECT_FALSE(Dialog::CheckDialogShowing("CommonGuideDialog"));
    EXPECT_EQ(MessageDialogsUp(), 1);
    ASSERT_EQ(Dialog::dialogs.size(), 1u) << "the new dialog is not taken off the stack with the guide";
    // The lift, the hand and the text are checked only after some frames, as their removal need
    // not be finished when the click returns.
    Run(0.1);
    EXPECT_EQ(statsBtn->GetComponent<engine::Canvas>(), nullptr) << "the lift is taken off the control";
    EXPECT_EQ(statsBtn->GetComponent<engine::GraphicRaycaster>(), nullptr);
    EXPECT_EQ(statsBtn->transform()->childCount(), 0) << "the hand and the text went with the guide";

    // The button has its own click back, and only that.
    Dialog::CloseAllDialogs(false);
    Run(0.6);
    // Drops the entries of the first click, so the comparison below sees the second click alone.
    order.clear();
    Click(statsBtn);
    // A "close" here would mean that the guide had left its listener on the button.
    EXPECT_EQ(order, std::vector<std::string>{"click"});
    EXPECT_EQ(MessageDialogsUp(), 1);
}

TEST_F(CommonGuideDialogTest, AButtonWithoutActionsOnlyClosesTheGuide) {
    engine::Button* bare = MakeButton("bareBtn", {0, 300});
    ASSERT_NE(Guide(bare), nullptr);
    Click(bare);
    EXPECT_EQ(order, std::vector<std::string>{"close"});
    EXPECT_FALSE(Dialog::HasDialogShowing());
    // Zero subscribers after the press: what the guide hooked onto the button is gone again.
    EXPECT_EQ(bare->onClick.Count(), 0u);
}

TEST_F(CommonGuideDialogTest, AGuideWithTimeScaleZeroStopsTheGameUntilTheControlIsPressed) {
    engine::Time::SetTimeScale(1);
    // Calls ShowDialog directly, because Guide runs 0.2 seconds first and the next lines look at
    // the state straight after opening. The callback is null, which the press further down must
    // cope with.
    CommonGuideDialog* guide =
        CommonGuideDialog::ShowDialog(wallBtn->transform(), wallBtn->transform(), "", nullptr, 0, true);
    ASSERT_NE(guide, nullptr);
    EXPECT_TRUE(guide->IsPlaced()) << "placed at once when it stops the game";
    EXPECT_FLOAT_EQ(guide->background->color().a, 0) << "a transparent guide does not dim";
    EXPECT_FALSE(guide->textGuide->gameObject()->activeSelf()) << "no text, no text panel";
    // The scale is still 1 straight after opening; the stop follows within the next 0.15 seconds.
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    Run(0.15);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);
    // A whole second passes with the game stopped, and the press must still get through
    // afterwards.
    Run(1);
    Click(wallBtn);
    EXPECT_EQ(wallClicks, 1);
    EXPECT_FALSE(Dialog::HasDialogShowing());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(CommonGuideDialogTest, AToggleKeepsItsOwnListenersAndClosesTheGuide) {
    engine::GameObject* go = world->CreateGameObject("townToggle");
    go->transform()->SetParent(screen, false);
    engine::RectTransform::Of(go)->SetSizeDelta({200, 120});
    go->AddComponent<engine::Image>();
    auto* toggle = go->AddComponent<engine::Toggle>();
    // Fixes the starting state before the listener is added, so the click has to turn the toggle
    // on and counts as exactly one change.
    toggle->SetIsOnWithoutNotify(false);
    int changes = 0;
    toggle->onValueChanged.Subscribe([&](bool) { ++changes; });
    ASSERT_NE(Guide(toggle), nullptr);
    Click(toggle);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(Dialog::HasDialogShowing());
    // The one subscriber left is the test's own.
    EXPECT_EQ(toggle->onValueChanged.Count(), 1u);
}

TEST_F(CommonGuideDialogTest, AGuideGoneWithoutAPressLeavesTheControlAsItWas) {
    ASSERT_NE(Guide(statsBtn), nullptr);
    Dialog::CloseAllDialogs(false);
    Run(0.1);
    EXPECT_EQ(statsBtn->GetComponent<engine::Canvas>(), nullptr);
    EXPECT_EQ(statsBtn->transform()->childCount(), 0);
    // Closing from outside does not run the guide's close callback; in these tests only a press on
    // the control does.
    EXPECT_TRUE(order.empty());
    Click(statsBtn);
    EXPECT_EQ(order, std::vector<std::string>{"click"}) << "its own click is back";
}

TEST_F(CommonGuideDialogTest, NoControlNoGuide) {
    // Without a control there is nothing to lift or point at, so the request returns null and
    // leaves the dialog stack empty.
    EXPECT_EQ(CommonGuideDialog::ShowDialog(nullptr, nullptr, "x", nullptr), nullptr);
    EXPECT_FALSE(Dialog::HasDialogShowing());
}

} // namespace
