// The shipped message dialog, end to end: its template loads, it shows what it is given, draws on top of
// the screen, and a click on "OK" closes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/host/Host.h"
#include "engine/io/TempDataDir.h"
#include "engine/template/Template.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiDrawList.h"
#include "game/app/Reg.h"
#include "game/app/SceneMag.h"
#include "game/platform/AndroidAPI.h"
#include "game/player/GameOptions.h"
#include "game/ui/MessageDialog.h"
#include "game/ui/ScreenHelper.h"
#include "support/DialogWorld.h"

namespace {

class MessageDialogTest : public testutil::DialogWorldTest {
protected:
    void BeforeWorld() override {
        // The handler is registered before the platform API is initialised and before the world
        // exists, so it is in place by the time a dialog is shown.
        engine::Host::RegisterCall(AndroidAPI::ClassName(AndroidAPI::MAIN_ACTIVITY),
                                   AndroidAPI::Method::HIDE_BANNER, [this](const engine::HostArgs&) {
                                       ++bannerHides;
                                       return engine::HostValue{};
                                   });
        Core::Reg::PlatformAPI().Initialize();
    }
    // The handler captures this fixture, so Host::Reset has to drop it before the fixture goes
    // away. The world is destroyed before that, and the platform API is then initialised again
    // without the handler, leaving no trace for the next test.
    void TearDown() override {
        world.reset();
        engine::Host::Reset();
        Core::Reg::PlatformAPI().Initialize();
        DialogWorldTest::TearDown();
    }

    int bannerHides = 0;
};

} // namespace

TEST_F(MessageDialogTest, ShippedTemplateShowsTheTextsAndOkClosesIt) {
    // Loading the template separately makes a broken one fail here with the loader's own message,
    // and not later as a null dialog.
    ASSERT_TRUE(engine::Template::Load("Dialogs/MessageDialog")) << engine::Template::LastError();
    MessageDialog* dialog = MessageDialog::ShowDialog("Saved", "Your camp is safe.");
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->titleText && dialog->messageText && dialog->okButton);
    EXPECT_EQ(dialog->titleText->text(), "Saved");
    EXPECT_EQ(dialog->messageText->text(), "Your camp is safe.");
    EXPECT_EQ(dialog->dialogContext.From(), "");
    EXPECT_TRUE(Dialog::CheckDialogShowing("MessageDialog"));
    EXPECT_EQ(bannerHides, 1);

    // Paused behind it, the dialog still appears.
    engine::Time::SetTimeScale(0);
    // The time scale is 0 at this point, so the opening sound can be reached only if the dialog's
    // appearance does not depend on scaled time.
    Run(0.6);
    EXPECT_EQ(Plays("dialogOpen"), 1);

    // Drawn over the screen: the dim backdrop first, then the frame and its button.
    engine::UiDrawList list = engine::UiDrawList::Collect(*world);
    ASSERT_FALSE(list.items.empty());
    // Items are listed in drawing order, so the front one lies beneath the rest. The backdrop must
    // cover the full 540 by 960 screen and be 40% opaque.
    EXPECT_EQ(list.items.front().screenRect, engine::Rect(0, 0, 540, 960));
    EXPECT_FLOAT_EQ(list.items.front().color.a, 0.4f);
    auto hasSprite = [&](const std::string& id) {
        return std::any_of(list.items.begin(), list.items.end(),
                           [&](const auto& i) { return i.sprite == id; });
    };
    EXPECT_TRUE(hasSprite("ui/dialog"));
    EXPECT_TRUE(hasSprite("ui/button_green"));

    // A tap beside the frame lands on the backdrop and closes nothing.
    Click({20, 20});
    EXPECT_TRUE(Dialog::CheckDialogShowing("MessageDialog"));

    // A Ref is taken before the click because closing destroys the object, after which the dialog
    // pointer must not be used.
    engine::Ref<engine::GameObject> obj = dialog->gameObject();
    Click(
        engine::RectTransformUtility::ScreenCenter(dialog->okButton->GetComponent<engine::RectTransform>()));
    EXPECT_FALSE(obj);
    EXPECT_TRUE(Dialog::dialogs.empty());
    // The time scale is global, so it is put back for whatever runs next.
    engine::Time::SetTimeScale(1);
}

TEST_F(MessageDialogTest, TheSameNoticeTwiceStaysOneDialog) {
    // A repeated notice is recognised by its title and message together. Changing the message
    // alone gives a second dialog, and the first is found again even when it is no longer on top.
    MessageDialog* first = MessageDialog::ShowDialog("Saved", "Your camp is safe.");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(MessageDialog::ShowDialog("Saved", "Your camp is safe."), first);
    MessageDialog* other = MessageDialog::ShowDialog("Saved", "Something else.");
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, first);
    // Still found beneath another notice.
    EXPECT_EQ(MessageDialog::ShowDialog("Saved", "Your camp is safe."), first);
    // Four calls were made with two different texts, so two dialogs are open.
    EXPECT_EQ(Dialog::dialogs.size(), 2u);
}
