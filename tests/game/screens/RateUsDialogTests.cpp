// Rate us: the stars light up to the one chosen, four or fewer send feedback, five rate the game, both
// through the host; and the same for the small yes/no question the camp asks before quitting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/host/Host.h"
#include "engine/template/Template.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiComponents.h"
#include "game/app/Reg.h"
#include "game/platform/AndroidAPI.h"
#include "game/screens/ConfirmDialog.h"
#include "game/screens/RateUsDialog.h"
#include "support/DialogWorld.h"

namespace {

// Fixture for the rating dialog. The two host methods the dialog can reach are replaced by
// recorders, so a test judges the outcome by the names gathered in calls.
class RateUsDialogTest : public testutil::DialogWorldTest {
protected:
    // Registers the recorders first and then initializes the platform layer, so that it starts
    // with them in place. The loop variable is captured by value, which gives each handler its own
    // method name to record.
    void BeforeWorld() override {
        for (const char* method : {AndroidAPI::Method::RATE_US, AndroidAPI::Method::SEND_FEEDBACK})
            engine::Host::RegisterCall(AndroidAPI::ClassName(AndroidAPI::MAIN_ACTIVITY), method,
                                       [this, method](const engine::HostArgs&) {
                                           calls.emplace_back(method);
                                           return engine::HostValue{};
                                       });
        Core::Reg::PlatformAPI().Initialize();
    }
    // The handlers capture this fixture, so the host is reset before the fixture goes away. The
    // world is destroyed first, while the handlers its objects may still call are registered. The
    // platform layer is then initialized again on the emptied host.
    void TearDown() override {
        world.reset();
        engine::Host::Reset();
        Core::Reg::PlatformAPI().Initialize();
        DialogWorldTest::TearDown();
    }

    // Runs the world for 0.6 seconds so that the dialog has appeared before a test taps it. A null
    // from ShowDialog is passed on, so callers assert on the result.
    RateUsDialog* Open() {
        RateUsDialog* dialog = RateUsDialog::ShowDialog(nullptr);
        Run(0.6);
        return dialog;
    }
    // The index counts from zero: Star(dialog, 2) is the third star. The button is looked up on
    // the child of StartsParent, while Lit reads the images in Starts.
    static engine::Button* Star(RateUsDialog* dialog, int s) {
        return dialog->StartsParent->GetChild(s)->gameObject()->GetComponent<engine::Button>();
    }
    // Reads the active flag of each star image in order, so a whole row can be compared with one
    // vector. It is the object's own flag and says nothing about its parents.
    static std::vector<bool> Lit(RateUsDialog* dialog) {
        std::vector<bool> lit;
        for (const auto& image : dialog->Starts)
            lit.push_back(image->gameObject()->activeSelf());
        return lit;
    }

    // Method names in the order the host received them; the arguments are dropped.
    std::vector<std::string> calls;
};

// Presses index 2 and then index 0, so the row is checked both when it grows and when it shrinks.
TEST_F(RateUsDialogTest, StarsLightUpToTheChosenOneAndShowTheSubmitPanel) {
    RateUsDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    // A fatal check, because the comparisons below are written for a row of five.
    ASSERT_EQ(dialog->Starts.size(), 5u);
    EXPECT_EQ(Lit(dialog), std::vector<bool>(5, false));
    EXPECT_FALSE(dialog->BtnsTra->gameObject()->activeSelf());
    EXPECT_EQ(RateUsDialog::ShowDialog(nullptr), nullptr) << "one at a time";

    Click(Star(dialog, 2));
    EXPECT_EQ(Lit(dialog), (std::vector<bool>{true, true, true, false, false}));
    EXPECT_TRUE(dialog->BtnsTra->gameObject()->activeSelf());
    EXPECT_FALSE(dialog->FiveTextTra->gameObject()->activeSelf());
    // Going down from index 2 to index 0 has to switch off indices 1 and 2 again, not just light
    // index 0.
    Click(Star(dialog, 0));
    EXPECT_EQ(Lit(dialog), (std::vector<bool>{true, false, false, false, false})) << "choosing fewer dims";
    EXPECT_TRUE(calls.empty()) << "nothing is sent before submitting";
}

// One row of the submit test: the zero-based stars to press and the one host method expected after
// submitting.
struct StarCase {
    std::vector<int> stars; // pressed in this order
    const char* sent;
};

class RateUsSubmitTest : public RateUsDialogTest, public ::testing::WithParamInterface<StarCase> {};

// Each row ends in exactly one host call. For {2, 4} the third star sets up feedback and the fifth
// replaces it, so RATE_US alone must arrive.
TEST_P(RateUsSubmitTest, SubmitSendsFeedbackOrRatesByTheLastStarThenCloses) {
    RateUsDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    for (int s : GetParam().stars)
        Click(Star(dialog, s));
    // Each press has to replace the submit action. If presses added listeners, {2, 4} would count
    // 2 here and one submit would call the host twice.
    EXPECT_EQ(dialog->SubmitBtn->onClick.Count(), 1u) << "one action, the last star's";
    Click(dialog->SubmitBtn.get());
    // Comparing the whole vector catches a missing call, an extra call and a wrong method at once.
    EXPECT_EQ(calls, std::vector<std::string>{GetParam().sent});
    EXPECT_FALSE(Dialog::CheckDialogShowing("RateUsDialog"));
}

INSTANTIATE_TEST_SUITE_P(Stars, RateUsSubmitTest,
                         ::testing::Values(StarCase{{0}, AndroidAPI::Method::SEND_FEEDBACK},
                                           StarCase{{3}, AndroidAPI::Method::SEND_FEEDBACK},
                                           StarCase{{2, 4}, AndroidAPI::Method::RATE_US},
                                           StarCase{{4}, AndroidAPI::Method::RATE_US}),
                         [](const auto& info) {
                             // The suffix shows stars counted from one, so {2, 4} becomes Stars35
                             // and {0} becomes Stars1. The suffixes have to differ, since gtest
                             // rejects duplicate parameter names.
                             std::string name = "Stars";
                             for (int s : info.param.stars)
                                 name += std::to_string(s + 1);
                             return name;
                         });

TEST_F(RateUsDialogTest, FiveStarsThankThePlayerAndTheStarsStopResponding) {
    RateUsDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    // A lower choice comes first, so the thanks must also work when the player moves up to five
    // from three.
    Click(Star(dialog, 2));
    Click(Star(dialog, 4));
    EXPECT_EQ(dialog->text_Title->text(), "Thank You");
    EXPECT_TRUE(dialog->FiveTextTra->gameObject()->activeSelf());
    EXPECT_EQ(Lit(dialog), std::vector<bool>(5, true));
    // After the fifth star a press on index 1 must change neither the lit row nor ChosenStar,
    // which stays at the zero-based 4.
    Click(Star(dialog, 1));
    EXPECT_EQ(Lit(dialog), std::vector<bool>(5, true)) << "five is the answer";
    EXPECT_EQ(dialog->ChosenStar(), 4);
}

TEST_F(RateUsDialogTest, TheCloseButtonAndTheBackActionSendNothing) {
    RateUsDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    // Choosing five first gives the dialog an answer it could send, so the empty calls at the end
    // shows that closing does not submit it.
    Click(Star(dialog, 4));
    Click(dialog->closeButton.get());
    EXPECT_FALSE(Dialog::HasDialogShowing());
    // ShowDialog returns null while a rating dialog is up, so a non-null result also proves that
    // the first one is gone.
    ASSERT_NE(Open(), nullptr);
    EXPECT_TRUE(Dialog::TryCloseDialog());
    EXPECT_FALSE(Dialog::HasDialogShowing());
    EXPECT_TRUE(calls.empty());
}

// --- The yes/no question ---

class ConfirmDialogTest : public testutil::DialogWorldTest {
protected:
    // Both callbacks write into answers, so a test can tell which one ran and how often. As in the
    // rating fixture, the run lets the dialog appear before it is tapped.
    ConfirmDialog* Ask() {
        ConfirmDialog* dialog = ConfirmDialog::ShowDialog(
            "Quit", "Quit the game?", [this] { answers.push_back("yes"); },
            [this] { answers.push_back("no"); });
        Run(0.6);
        return dialog;
    }
    std::vector<std::string> answers;
};

TEST_F(ConfirmDialogTest, YesRunsTheActionOnceAfterClosingAndNoRunsOnlyItsOwn) {
    // Loads the template by itself first, so a broken one fails here with the loader's message and
    // not later as a null dialog.
    ASSERT_TRUE(engine::Template::Load("Dialogs/ConfirmDialog")) << engine::Template::LastError();
    ConfirmDialog* dialog = Ask();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->titleText->text(), "Quit");
    EXPECT_EQ(dialog->messageText->text(), "Quit the game?");
    // Unlike the rating dialog, which refuses a second request with null, this one hands back the
    // dialog already showing.
    EXPECT_EQ(Ask(), dialog) << "asked twice, it stays one question";
    // Starts as true so that the check below also fails if the yes action never runs.
    bool upWhenAnswered = true;
    // Swaps in a probe that notes whether the dialog still counts as showing at the moment its
    // action runs. It captures locals by reference, which holds because the clicks happen inside
    // this test.
    dialog->dialogContext.onYes = [&] {
        answers.push_back("yes");
        upWhenAnswered = Dialog::CheckDialogShowing("ConfirmDialog");
    };
    // The point is worked out once, before the first click, because the button may no longer exist
    // when the second click lands on the same spot.
    const engine::Vector2 yes =
        engine::RectTransformUtility::ScreenCenter(dialog->yesButton->GetComponent<engine::RectTransform>());
    Click(yes);
    Click(yes);
    EXPECT_EQ(answers, std::vector<std::string>{"yes"});
    EXPECT_FALSE(upWhenAnswered) << "the question is gone when its action runs";

    answers.clear();
    dialog = Ask();
    ASSERT_NE(dialog, nullptr);
    Click(dialog->noButton.get());
    EXPECT_EQ(answers, std::vector<std::string>{"no"});
    EXPECT_FALSE(Dialog::HasDialogShowing());

    answers.clear();
    ASSERT_NE(Ask(), nullptr);
    EXPECT_TRUE(Dialog::TryCloseDialog());
    EXPECT_FALSE(Dialog::HasDialogShowing());
    EXPECT_TRUE(answers.empty()) << "the back action answers nothing";
    // One sound from the first yes and one from the no. The second click on the yes position and
    // the back action add none.
    EXPECT_EQ(Plays("btn_click"), 2) << "the two answers click";
}

} // namespace
