// The desktop store and ads through the whole chain: the purchase controller asks the desktop host, the
// host asks the player in its confirmation window, and the click on "Buy" or "Cancel" comes back to the
// controller as the host's answer. Headless the store declines or approves by its setting.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "desktop/DesktopHost.h"
#include "desktop/StoreConfirmDialog.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/host/Host.h"
#include "engine/io/TempDataDir.h"
#include "engine/template/Template.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "game/app/Reg.h"
#include "game/app/SceneMag.h"
#include "game/platform/AndroidAdBridge.h"
#include "game/platform/AppRewardAd.h"
#include "game/platform/PayableUnit.h"
#include "game/platform/PaymentController.h"
#include "game/player/CurrencyManager.h"
#include "game/player/GameOptions.h"
#include "game/ui/ScreenHelper.h"
#include "support/DialogWorld.h"
#include "support/LogCapture.h"

using desktop::DesktopHost;
using engine::Host;
using Mode = DesktopHost::StoreMode;

namespace {

// Runs the store in a world with dialogs, with a real host in a directory of its own. Purchases go
// from the controller to the host, and the answers come back through the current world.
class DesktopStoreTest : public testutil::DialogWorldTest {
protected:
    void SetUp() override {
        // A store mode set in the developer's shell would override the settings the tests write,
        // so it is cleared first. Diamonds start at 0, which lets the tests compare totals rather
        // than differences.
        unsetenv(DesktopHost::STORE_MODE_ENV);
        DialogWorldTest::SetUp();
        CurrencyManager::Instance().SetDiamond(0);
    }
    void BeforeWorld() override {
        Host::Reset();
        host = std::make_unique<DesktopHost>(dir);
        host->Install();
        // Answers are routed to objects in the current world, where the purchase controller
        // receives them. The platform API is initialized last, once there is an installed host to
        // bind to.
        Host::SetMessageDelivery(&Host::DeliverToCurrentWorld);
        Core::Reg::PlatformAPI().Initialize();
    }
    void TearDown() override {
        // The world goes first, while the host its objects may call still exists. After the reset
        // the platform API is initialized again, so that it does not stay bound to the host just
        // destroyed.
        world.reset();
        host.reset();
        Host::Reset();
        Core::Reg::PlatformAPI().Initialize();
        unsetenv(DesktopHost::STORE_MODE_ENV);
        DialogWorldTest::TearDown();
    }

    // Buys "gem_10" through the purchase controller and lets the confirmation appear.
    StoreConfirmDialog* BuyGem10() {
        // Returns the open confirmation, or null when the store answered without asking. The 0.6
        // seconds give the window time to appear.
        PaymentController::Instance()->GotoPayment(
            PayableUnit::Create("gem_10", 9.99f, 500, PayableType::Gems));
        Run(0.6);
        return host->PendingConfirmation();
    }
    void WriteSettings(const std::string& text) { std::ofstream(Path("settings.json")) << text; }
    static int Diamonds() { return CurrencyManager::Instance().Diamond(); }
    // The controller holds the unit from the request until an answer arrives, so an empty value
    // means the purchase is over, whether granted or refused.
    bool InFlight() const { return PaymentController::Instance()->currentPayableUnit.has_value(); }

    std::unique_ptr<DesktopHost> host;
};

} // namespace

TEST_F(DesktopStoreTest, BuyInTheConfirmationWindowGrantsThePack) {
    // Loading the template on its own first gives a clear reason if it is broken, instead of just
    // a missing dialog later.
    ASSERT_TRUE(engine::Template::Load("Dialogs/StoreConfirmDialog")) << engine::Template::LastError();
    host->SetStoreMode(Mode::Ask);
    StoreConfirmDialog* dialog = BuyGem10();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->packText && dialog->priceText && dialog->buyButton && dialog->cancelButton);
    EXPECT_EQ(dialog->packText->text(), "500 Diamonds");
    EXPECT_EQ(dialog->priceText->text(), "$9.99");
    EXPECT_TRUE(Dialog::CheckDialogShowing("StoreConfirmDialog"));
    EXPECT_EQ(Diamonds(), 0); // nothing before the player decides
    EXPECT_TRUE(InFlight());

    // Taken before the click, because the click destroys the dialog and leaves the raw pointer
    // unusable. The Ref turns false when its object is gone, so it can still be tested.
    engine::Ref<engine::GameObject> object = dialog->gameObject();
    Click(dialog->buyButton.get());
    EXPECT_EQ(Diamonds(), 500);
    EXPECT_FALSE(InFlight());
    EXPECT_FALSE(object); // closed
    EXPECT_EQ(host->PendingConfirmation(), nullptr);
}

TEST_F(DesktopStoreTest, CancelOrTheBackKeyDeclines) {
    host->SetStoreMode(Mode::Ask);
    // Both ways out run in the same world, so the first pass must leave no dialog and no pending
    // purchase behind for the second.
    for (bool backKey : {false, true}) {
        SCOPED_TRACE(backKey ? "back key" : "Cancel");
        std::vector<std::string> failures;
        Core::Events::EventListener onFailed{[&](Core::Events::AppEvent&) { failures.push_back("failed"); }};
        Core::Reg::EventDispatcher().AddEventListener(Core::Events::AppEventType::PAYMENT_FAILED, onFailed);
        StoreConfirmDialog* dialog = BuyGem10();
        ASSERT_NE(dialog, nullptr);
        if (backKey)
            EXPECT_TRUE(Dialog::TryCloseDialog());
        else
            Click(dialog->cancelButton.get());
        Run(0.1);
        // The listener refers to this pass's failures vector and has to be removed before the
        // vector goes out of scope.
        Core::Reg::EventDispatcher().RemoveEventListener(Core::Events::AppEventType::PAYMENT_FAILED,
                                                         onFailed);
        // Exactly one failure: closing the window must not report the refusal a second time.
        EXPECT_EQ(failures.size(), 1u);
        EXPECT_EQ(Diamonds(), 0);
        EXPECT_FALSE(InFlight());
        EXPECT_FALSE(Dialog::HasDialogShowing());
    }
}

TEST_F(DesktopStoreTest, ANewPurchaseReplacesTheWaitingConfirmation) {
    host->SetStoreMode(Mode::Ask);
    StoreConfirmDialog* first = BuyGem10();
    ASSERT_NE(first, nullptr);
    // Used instead of the raw pointer, since the second purchase destroys the first dialog.
    engine::Ref<engine::GameObject> firstObject = first->gameObject();
    PaymentController::Instance()->GotoPayment(PayableUnit::Create("gem_5", 4.99f, 250, PayableType::Gems));
    Run(0.6);
    EXPECT_FALSE(firstObject);
    StoreConfirmDialog* second = host->PendingConfirmation();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->priceText->text(), "$4.99");
    EXPECT_TRUE(InFlight()); // the first one's decline did not end the second purchase
    Click(second->buyButton.get());
    // Only the second pack is granted: 250, not 500 + 250 = 750.
    EXPECT_EQ(Diamonds(), 250);
}

TEST_F(DesktopStoreTest, HeadlessTheStoreAnswersByItsMode) {
    // A null env means the variable is unset, and null settings mean there is no settings file.
    struct Case {
        const char* env;
        const char* settings;
        DesktopHost::StoreMode expected;
    };
    const Case cases[] = {
        {nullptr, nullptr, Mode::Decline}, // no window in a test: the default declines
        {nullptr, R"({"desktop_store":"approve"})", Mode::Approve},
        {nullptr, R"({"desktop_store":"decline"})", Mode::Decline},
        {nullptr, R"({"desktop_store":"yes please"})", Mode::Decline},
        {nullptr, R"({"desktop_store":1})", Mode::Decline},
        {nullptr, "{ broken", Mode::Decline},
        {"approve", nullptr, Mode::Approve},
        {"decline", R"({"desktop_store":"approve"})", Mode::Decline}, // the environment wins
        {"nonsense", R"({"desktop_store":"approve"})", Mode::Approve},
    };
    // The same host answers all cases, so the mode has to be worked out anew on each call. Each
    // pass sets or clears both sources, as a leftover from the case before would decide the
    // result. With "nonsense" in the environment and "approve" in the file, the unknown word is
    // passed over and the file decides.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.env ? c.env : "-") + " / " + (c.settings ? c.settings : "-"));
        if (c.env)
            setenv(DesktopHost::STORE_MODE_ENV, c.env, 1);
        else
            unsetenv(DesktopHost::STORE_MODE_ENV);
        if (c.settings)
            WriteSettings(c.settings);
        else
            std::remove(Path("settings.json").c_str());
        EXPECT_EQ(host->ResolveStoreMode(), c.expected);
    }

    // From here the file alone decides, and the purchases go through the controller to show that
    // the mode is really applied.
    unsetenv(DesktopHost::STORE_MODE_ENV);
    WriteSettings(R"({"desktop_store":"approve"})");
    {
        LogCapture capture;
        BuyGem10();
        EXPECT_EQ(capture.Count("gem_10"), 1u); // one log line, no window
    }
    EXPECT_EQ(Diamonds(), 500);
    EXPECT_FALSE(Dialog::HasDialogShowing());

    WriteSettings(R"({"desktop_store":"decline"})");
    BuyGem10();
    // Still the 500 from the approved purchase: the declined one neither adds nor takes anything.
    EXPECT_EQ(Diamonds(), 500);
    EXPECT_FALSE(InFlight());
}

TEST_F(DesktopStoreTest, AskingWithoutAnyoneToAnswerDeclines) {
    host->SetStoreMode(Mode::Ask);
    // Without an event system no click can reach the window. The purchase must be declined then,
    // or it would wait for an answer that cannot come.
    world->DestroyImmediate(world->Find("EventSystem"));
    EXPECT_EQ(BuyGem10(), nullptr);
    EXPECT_FALSE(InFlight());
    EXPECT_FALSE(Dialog::HasDialogShowing());

    // A product the store does not sell fails at once, whatever the mode.
    host->SetStoreMode(Mode::Approve);
    PaymentController::Instance()->GotoPayment(PayableUnit::Create("gem_999", 1, 99999, PayableType::Gems));
    EXPECT_FALSE(InFlight());
    EXPECT_EQ(Diamonds(), 0);
}

TEST_F(DesktopStoreTest, AdsAnswerAsUnavailableAndLogOnce) {
    // The bridge is created under its fixed object name, the one by which answers find their
    // object.
    auto* bridge = world->CreateGameObject(AndroidAdBridge::OBJECT_NAME)->AddComponent<AndroidAdBridge>();
    ASSERT_TRUE(bridge->IsBound());
    int failures = 0;
    // A game that retries at once from the failure callback must not loop.
    auto token = AppRewardAd::Revive().OnVideoFailure.Subscribe([&] {
        ++failures;
        AppRewardAd::Revive().LoadAd();
    });
    LogCapture capture;
    // The first call fails and runs the handler, whose own LoadAd must not call it again at once.
    // ShowAd then fails once more, which makes 2 failures in all.
    AppRewardAd::Revive().LoadAd();
    AppRewardAd::Revive().ShowAd();
    // The handler writes to a local counter, so it must be detached before the test returns.
    AppRewardAd::Revive().OnVideoFailure.Unsubscribe(token);
    EXPECT_EQ(failures, 2);
    // One log line for the whole test, however many requests fail.
    EXPECT_EQ(capture.Count("no ad network"), 1u);
    EXPECT_FALSE(AppRewardAd::Revive().IsLoaded());
    EXPECT_FALSE(AppRewardAd::AddBall().IsLoadedWhenShow());
    EXPECT_FALSE(bridge->IsLoadAdOnVideoClose(3));
}
