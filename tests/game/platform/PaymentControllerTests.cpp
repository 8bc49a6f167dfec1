// Store purchases end to end through the host registry: the controller found by its object name takes the
// host's answers, grants diamonds once, raises the payment events and reports them.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/host/Host.h"
#include "engine/io/TempDataDir.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/app/AppEvent.h"
#include "game/app/MultiValue.h"
#include "game/app/Reg.h"
#include "game/platform/AndroidAPI.h"
#include "game/platform/IapRow.h"
#include "game/platform/PayableUnit.h"
#include "game/platform/PaymentController.h"
#include "game/player/CurrencyManager.h"

using Core::Events::AppEvent;
using Core::Events::AppEventType;
using engine::Host;
using engine::HostArgs;
using engine::HostValue;
using PaymentValue = Core::MultiValue<PayableUnit, std::string>;

namespace {

// Wires the shared bridge, the event bus and a fresh World together so that a purchase can run its
// full round: GotoPayment calls the recorded host, Answer sends the reply back as a message, and
// the listeners collect the resulting events. No handler is given for the config text, so
// verify_iap keeps its default of 0.
class PaymentControllerTest : public testutil::TempDataDir {
protected:
    void SetUp() override {
        TempDataDir::SetUp();
        Host::Reset();
        Core::Reg::IsNOAdFree = false;
        const std::string main = AndroidAPI::ClassName(AndroidAPI::MAIN_ACTIVITY);
        Record(main, AndroidAPI::Method::BUY_CREDITS, purchases);
        Record(main, AndroidAPI::Method::SHOW_TOAST, toasts);
        const std::string analytics = AndroidAPI::ClassName(AndroidAPI::ANALYTICS_HELPER);
        Record(analytics, AndroidAPI::Method::SEND_REAL_TIME_EVENTS, realTime);
        Record(analytics, AndroidAPI::Method::SEND_EVENTS, plain);
        // Set after the Reset above, so that SendMessage finds its target by object name in the
        // current world.
        Host::SetMessageDelivery(&Host::DeliverToCurrentWorld);
        Core::Reg::PlatformAPI().Initialize();
        world = std::make_unique<engine::World>();
        auto& bus = Core::Reg::EventDispatcher();
        bus.AddEventListener(AppEventType::PAYMENT_SUCCEED, onSucceed);
        bus.AddEventListener(AppEventType::PAYMENT_FAILED, onFailed);
        // A balance of 20 makes a grant of 500 visible as 520 and an unwanted second one as 1020.
        CurrencyManager::Instance().SetDiamond(20);
    }
    void TearDown() override {
        auto& bus = Core::Reg::EventDispatcher();
        // The bus outlives the fixture, while the listeners are its members, so they must be taken
        // off before they are destroyed.
        bus.RemoveEventListener(AppEventType::PAYMENT_SUCCEED, onSucceed);
        bus.RemoveEventListener(AppEventType::PAYMENT_FAILED, onFailed);
        // Takes the controller down with its world, so the next test begins without an instance.
        world.reset();
        Host::Reset();
        Core::Reg::PlatformAPI().Initialize();
        Core::Reg::IsNOAdFree = false;
        TempDataDir::TearDown();
    }

    // Binds the target vector by reference, so it must stay alive until Host is reset; here the
    // targets are fixture members. Arguments are joined by a bar, which gives records such as
    // "gem_10|0".
    void Record(const std::string& cls, const char* method, std::vector<std::string>& into) {
        Host::RegisterCall(cls, method, [&into](const HostArgs& args) {
            std::string joined;
            for (size_t i = 0; i < args.size(); ++i)
                joined += (i ? "|" : "") + args[i];
            into.push_back(joined);
            return HostValue{};
        });
    }

    // The host's answer, as a phone sends it: a message to the object named "PaymentController".
    static bool Answer(const char* method, const std::string& sku) {
        // The result tells whether the message was taken, not whether the purchase counted: a
        // repeated or mismatched answer is simply ignored by the controller.
        return Host::SendMessage("PaymentController", method, sku);
    }

    static int Diamonds() { return CurrencyManager::Instance().Diamond(); }

    static PayableUnit Gem10() { return PayableUnit::Create("gem_10", 9.99f, 500, PayableType::Gems); }

    std::unique_ptr<engine::World> world;
    std::vector<std::string> purchases, toasts, realTime, plain;
    // What the host says a pack costs; the handler reads it at each call, and while it is empty a
    // store row shows the pack's own price.
    std::string storePrice;
    std::vector<PaymentValue> succeeded, failed;
    // Records what the payment events carry; a foreign payload is recorded as nothing.
    static void Keep(std::vector<PaymentValue>& into, AppEvent& e) {
        // GetValue throws when the payload has another type. Catching it here keeps the recorder
        // from failing the test that dispatches a plain number.
        try {
            if (auto value = e.GetValue<PaymentValue>())
                into.push_back(*value);
        } catch (const std::bad_any_cast&) {
        }
    }
    Core::Events::EventListener onSucceed{[this](AppEvent& e) { Keep(succeeded, e); }};
    Core::Events::EventListener onFailed{[this](AppEvent& e) { Keep(failed, e); }};
};

} // namespace

TEST_F(PaymentControllerTest, ASuccessGrantsTheDiamondsOnceAndReportsIt) {
    PaymentController::Instance()->GotoPayment(Gem10());
    // The second value is the verify_iap switch.
    EXPECT_EQ(purchases, (std::vector<std::string>{"gem_10|0"})); // verify_iap switch passed on, default 0

    ASSERT_TRUE(Answer("PaymentSuccess", "gem_10"));
    EXPECT_EQ(Diamonds(), 520);
    ASSERT_EQ(succeeded.size(), 1u);
    EXPECT_EQ(succeeded[0].v1.Sku, "gem_10");
    EXPECT_EQ(succeeded[0].v2, "gem_10");
    // Clearing the pack in flight is what makes the repeated answers below harmless.
    EXPECT_FALSE(PaymentController::Instance()->currentPayableUnit);
    // The two reports carry different numbers: the price of 9.99 in the real-time event, the 500
    // diamonds in the plain one.
    EXPECT_EQ(realTime, (std::vector<std::string>{"sku_click|9.99|success"}));
    EXPECT_EQ(plain, (std::vector<std::string>{"buy_gems|success|500"}));

    // The store repeating itself must not pay twice.
    Answer("PaymentSuccess", "gem_10");
    // A failure arriving after the success must not raise an event or undo the grant either.
    Answer("PaymentFailure", "gem_10");
    EXPECT_EQ(Diamonds(), 520);
    EXPECT_EQ(succeeded.size(), 1u);
    EXPECT_TRUE(failed.empty());
    EXPECT_EQ(realTime.size(), 1u);
    EXPECT_EQ(plain.size(), 1u);
}

// An answer is matched against the product id of the pack in flight, and a mismatch leaves that
// pack waiting.
TEST_F(PaymentControllerTest, OnlyAnAnswerForThePackInFlightCounts) {
    struct Case {
        const char* answer;
        bool counts;
    };
    // Letter case and surrounding white space are forgiven, but the whole id must match: "gem_1"
    // is a mere beginning of "gem_10" and "gem_100" goes beyond it. Bytes that are not valid UTF-8
    // are just another mismatch.
    const Case cases[] = {
        {"gem_10", true}, {"GEM_10", true}, {" gem_10\n", true}, {"gem_5", false},    {"gem_100", false},
        {"", false},      {"gem_1", false}, {"\xff\xfe", false}, {"gem_10 x", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        succeeded.clear();
        // Starting each case from 0 makes the balance equal to the grant.
        CurrencyManager::Instance().SetDiamond(0);
        PaymentController* controller = PaymentController::Instance();
        // Also replaces a pack that a rejected answer in the previous case left in flight.
        controller->GotoPayment(Gem10());
        Answer("PaymentSuccess", c.answer);
        EXPECT_EQ(Diamonds(), c.counts ? 500 : 0);
        EXPECT_EQ(succeeded.size(), c.counts ? 1u : 0u);
        EXPECT_EQ(controller->currentPayableUnit.has_value(), !c.counts);
    }
}

TEST_F(PaymentControllerTest, AFailedPurchaseGrantsNothingAndToastsTheHostText) {
    PaymentController::Instance()->GotoPayment(Gem10());
    ASSERT_TRUE(Answer("PaymentFailure", "gem_10"));
    EXPECT_EQ(Diamonds(), 20);
    ASSERT_EQ(failed.size(), 1u);
    // For a gem pack the Coins field holds the number of diamonds.
    EXPECT_EQ(failed[0].v1.Coins, 500);
    // The toast shows the text that came with the message, which here happens to be the product
    // id.
    EXPECT_EQ(toasts, (std::vector<std::string>{"gem_10"}));
    EXPECT_EQ(realTime, (std::vector<std::string>{"sku_click|9.99|failure"}));
    // A failure goes out as a real-time event and leaves the plain report unsent.
    EXPECT_TRUE(plain.empty());

    // A success arriving after the failure finds nothing in flight.
    Answer("PaymentSuccess", "gem_10");
    EXPECT_EQ(Diamonds(), 20);
    EXPECT_TRUE(succeeded.empty());
}

TEST_F(PaymentControllerTest, ANewPurchaseReplacesTheOneInFlight) {
    PaymentController* controller = PaymentController::Instance();
    controller->GotoPayment(PayableUnit::Create("gem_5", 4.99f, 250, PayableType::Gems));
    controller->GotoPayment(Gem10());
    // Both kinds of late answer for the replaced pack are ignored; neither pays, fails or clears
    // the newer one.
    Answer("PaymentSuccess", "gem_5");
    Answer("PaymentFailure", "gem_5");
    EXPECT_EQ(Diamonds(), 20);
    EXPECT_TRUE(failed.empty());
    Answer("PaymentSuccess", "gem_10");
    EXPECT_EQ(Diamonds(), 520);
}

// The remove-ads id is honoured whatever is in flight, because a restored purchase arrives without
// a GotoPayment before it.
TEST_F(PaymentControllerTest, RemoveAdsAnswers) {
    PaymentController* controller = PaymentController::Instance();
    // A restored remove-ads purchase, with nothing in flight: the flag only.
    Answer("PaymentSuccess", "no_ads");
    EXPECT_TRUE(Core::Reg::IsNOAdFree);
    EXPECT_EQ(Diamonds(), 20);
    EXPECT_TRUE(succeeded.empty());

    // ...and with a gem pack in flight, which stays in flight.
    Core::Reg::IsNOAdFree = false;
    controller->GotoPayment(Gem10());
    Answer("PaymentSuccess", "no_ads");
    EXPECT_TRUE(Core::Reg::IsNOAdFree);
    // The restored purchase sets the flag without using up the gem pack, which can still be
    // answered later.
    ASSERT_TRUE(controller->currentPayableUnit);
    EXPECT_EQ(controller->currentPayableUnit->Sku, "gem_10");

    // Buying the remove-ads pack itself raises the event and sets the flag; it carries no diamonds.
    Core::Reg::IsNOAdFree = false;
    PayableUnit noAds = PayableUnit::Create("no_ads", 2.99f, 0, PayableType::Gems);
    EXPECT_TRUE(noAds.IsNoAdUnit());
    controller->GotoPayment(noAds);
    Answer("PaymentSuccess", "no_ads");
    EXPECT_TRUE(Core::Reg::IsNOAdFree);
    // The list was not cleared in between, so a count of one also shows that the two restores
    // above raised no event.
    EXPECT_EQ(succeeded.size(), 1u);
    EXPECT_EQ(Diamonds(), 20);
}

TEST_F(PaymentControllerTest, AHostThatAnswersAtOnceIsStillHeard) {
    // Some stores answer inside the purchase call, before the new controller has had a frame.
    Host::RegisterCall(AndroidAPI::ClassName(AndroidAPI::MAIN_ACTIVITY), AndroidAPI::Method::BUY_CREDITS,
                       [](const HostArgs& args) {
                           // The reply arrives while GotoPayment is still running, so the pack has
                           // to be recorded as in flight before the host is called; otherwise the
                           // answer would match nothing.
                           Answer("PaymentSuccess", args.at(0));
                           return HostValue{};
                       });
    // Makes sure the controller is created by the very purchase that gets answered at once.
    ASSERT_FALSE(PaymentController::hasIns());
    PaymentController::Instance()->GotoPayment(Gem10());
    EXPECT_EQ(Diamonds(), 520);
    EXPECT_EQ(succeeded.size(), 1u);
}

TEST_F(PaymentControllerTest, AnAnswerRepeatedFromAListenerOrASecondControllerPaysOnce) {
    // This listener answers again while the first success is still being dispatched. The grant
    // stays single only if the pack is no longer in flight by the time the event is raised.
    Core::Events::EventListener repeat{[](AppEvent&) { Answer("PaymentSuccess", "gem_10"); }};
    auto& bus = Core::Reg::EventDispatcher();
    bus.AddEventListener(AppEventType::PAYMENT_SUCCEED, repeat);
    PaymentController* first = PaymentController::Instance();
    // A stray copy of the controller, as a scene template might bring.
    world->CreateGameObject("PaymentController")->AddComponent<PaymentController>();
    // Fetched again because a second controller now exists; the test does not rely on which of the
    // two is the live one.
    PaymentController* live = PaymentController::Instance();
    ASSERT_NE(live, nullptr);
    live->GotoPayment(Gem10());
    // The host's message goes to the first object of that name; hand the answer to the live one as well.
    first->PaymentSuccess("gem_10");
    live->PaymentSuccess("gem_10");
    // The listener is a local variable, so it must leave the bus before the test returns.
    bus.RemoveEventListener(AppEventType::PAYMENT_SUCCEED, repeat);
    EXPECT_EQ(Diamonds(), 520);
    EXPECT_EQ(succeeded.size(), 1u);
}

TEST_F(PaymentControllerTest, MalformedInputChangesNothing) {
    PaymentController* controller = PaymentController::Instance();
    // A payment event with a foreign payload is dropped, not thrown through the bus.
    Core::Reg::EventDispatcher().DispatchEvent(AppEvent::Create(AppEventType::PAYMENT_SUCCEED, 42));
    EXPECT_EQ(Diamonds(), 20);

    // A pack without a product id never reaches the store.
    controller->GotoPayment(PayableUnit::Create("", 1.0f, 100, PayableType::Gems));
    // The empty id is refused before the host is called and leaves nothing in flight, so the empty
    // answer that follows cannot match it.
    EXPECT_TRUE(purchases.empty());
    EXPECT_FALSE(controller->currentPayableUnit);
    Answer("PaymentSuccess", "");
    EXPECT_EQ(Diamonds(), 20);

    // A coin pack or a pack of no diamonds grants no diamonds.
    controller->GotoPayment(PayableUnit::Create("coins_450", 450, 450, PayableType::Coins));
    // The answer matches, but the type is Coins, so the 450 must not be added to the diamonds.
    Answer("PaymentSuccess", "coins_450");
    // A negative amount must not be subtracted: the balance stays at 20 instead of dropping to
    // -280.
    controller->GotoPayment(PayableUnit::Create("gem_bad", 1, -300, PayableType::Gems));
    Answer("PaymentSuccess", "gem_bad");
    EXPECT_EQ(Diamonds(), 20);

    // Ad notices sent to this object are taken and ignored.
    for (const char* notice : {"OnAdImpressionWithBid", "OnAdClk", "OnInterstitialAdClose"})
        EXPECT_TRUE(Host::SendMessage("PaymentController", notice, "x")) << notice;
}

TEST_F(PaymentControllerTest, WithoutAHostAPurchaseStaysInFlight) {
    // Removes the handlers from SetUp, and initializing again unbinds the bridge, so the purchase
    // reaches nobody and no answer comes back.
    Host::Reset();
    Core::Reg::PlatformAPI().Initialize();
    // Reset has also cleared the registry's state, so the delivery route is set once more, as in
    // SetUp.
    Host::SetMessageDelivery(&Host::DeliverToCurrentWorld);
    PaymentController* controller = PaymentController::Instance();
    controller->GotoPayment(Gem10());
    EXPECT_TRUE(controller->currentPayableUnit);
    EXPECT_EQ(controller->gameObject()->scene(), world->persistentScene()); // kept across scene changes
}

TEST(PayableUnitTest, CreateAndProductIds) {
    PayableUnit unit = PayableUnit::Create("gem_20", 19.99f, 1100, PayableType::Gems, true, "Best", 2, 3);
    EXPECT_EQ(unit.Off, 0);
    EXPECT_EQ(unit.FreeChangeNum, 2);
    EXPECT_EQ(unit.FreeRotateNum, 3);
    EXPECT_EQ(unit.MarkText, "Best");
    EXPECT_EQ(PayableUnit::GetSkuByPlatform("gem_20"), "gem_20");
    // Two packs are equal when their product ids are; price, amount and type all differ here. The
    // comparison respects letter case, unlike the matching of store answers.
    EXPECT_TRUE(PayableUnit::Equals(unit, PayableUnit::Create("gem_20", 0, 0, PayableType::Coins)));
    EXPECT_FALSE(PayableUnit::Equals(unit, PayableUnit::Create("GEM_20", 19.99f, 1100, PayableType::Gems)));
    // The remove-ads id is also recognised in its exact lower-case form alone.
    EXPECT_FALSE(PayableUnit::Create("No_Ads", 0, 0, PayableType::Gems).IsNoAdUnit());
}

TEST_F(PaymentControllerTest, AStoreRowShowsThePackAndBuysIt) {
    // Registered after Initialize, which works because SetUp already bound the main class.
    Host::RegisterCall(AndroidAPI::ClassName(AndroidAPI::MAIN_ACTIVITY), AndroidAPI::Method::GET_SKU_PRICE,
                       [this](const HostArgs&) { return HostValue{storePrice}; });
    engine::GameObject* rowObject = world->CreateGameObject("IapRow");
    auto* row = rowObject->AddComponent<IapRow>();
    row->coinsText = world->CreateGameObject("Coins")->AddComponent<engine::Text>();
    row->priceText = world->CreateGameObject("Price")->AddComponent<engine::Text>();
    auto* button = world->CreateGameObject("Buy")->AddComponent<engine::Button>();
    row->purchaseButton = button;
    // AddComponent came before the texts and the button were assigned, so Awake is run by hand
    // once they are in place.
    row->Awake(); // the template would have set the fields before creation

    row->Fill(PayableUnit::Create("gem_20", 19.99f, 1100, PayableType::Gems));
    EXPECT_EQ(row->coinsText->text(), "1,100  Coins");
    EXPECT_EQ(row->priceText->text(), "$19.99"); // the store gave no price
    storePrice = "EUR 21.99";
    row->Fill(PayableUnit::Create("gem_20", 19.99f, 1100, PayableType::Gems));
    // A price text from the store replaces the built-in one as it stands, currency included.
    EXPECT_EQ(row->priceText->text(), "EUR 21.99");

    button->onClick.Invoke();
    // Filling the row twice must not make one click buy twice.
    EXPECT_EQ(purchases, (std::vector<std::string>{"gem_20|0"}));
    Answer("PaymentSuccess", "gem_20");
    // The 20 from SetUp plus the pack's 1100.
    EXPECT_EQ(Diamonds(), 1120);
}
