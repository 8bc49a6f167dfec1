#include "game/platform/PaymentController.h"

#include <any>
#include <cctype>
#include <string_view>

#include "engine/core/World.h"
#include "engine/io/SaveQueue.h"
#include "engine/log/Log.h"
#include "game/app/AppEvent.h"
#include "game/app/MultiValue.h"
#include "game/app/Reg.h"
#include "game/player/CurrencyManager.h"
#include "game/util/Utils.h"

using Core::Events::AppEvent;
using Core::Events::AppEventType;

namespace {

using PaymentValue = Core::MultiValue<PayableUnit, std::string>;

std::string_view Trimmed(std::string_view text) {
    auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The payload of a payment event, or none when someone dispatched the type with another value.
std::optional<PaymentValue> PaymentOf(const AppEvent& evt) {
    try {
        return evt.GetValue<PaymentValue>();
    } catch (const std::bad_any_cast&) {
        engine::Log::Error("payment event without a pack and message ignored");
        return std::nullopt;
    }
}

} // namespace

void PaymentController::Awake() {
    // A purchase in flight must hear its answer after a scene change.
    engine::DontDestroyOnLoad(gameObject());
    // Subscribed at creation rather than at Start: a host may answer inside the very GotoPayment call
    // that created the controller, before its first frame.
    if (!subscribed_) {
        auto& bus = Core::Reg::EventDispatcher();
        bus.AddEventListener(AppEventType::PAYMENT_SUCCEED, this, &PaymentController::OnPaymentSucceed);
        bus.AddEventListener(AppEventType::PAYMENT_FAILED, this, &PaymentController::OnPaymentFailed);
        subscribed_ = true;
    }
}

void PaymentController::OnDestroy() {
    if (!subscribed_)
        return;
    auto& bus = Core::Reg::EventDispatcher();
    bus.RemoveEventListener(AppEventType::PAYMENT_SUCCEED, this, &PaymentController::OnPaymentSucceed);
    bus.RemoveEventListener(AppEventType::PAYMENT_FAILED, this, &PaymentController::OnPaymentFailed);
    subscribed_ = false;
}

bool PaymentController::OnMessage(const std::string& method, const std::string& arg) {
    if (method == PAYMENT_SUCCESS)
        PaymentSuccess(arg);
    else if (method == PAYMENT_FAILURE)
        PaymentFailure(arg);
    else if (method == ON_AD_IMPRESSION_WITH_BID)
        OnAdImpressionWithBid(arg);
    else if (method == ON_AD_CLK)
        OnAdClk();
    else if (method == ON_INTERSTITIAL_AD_CLOSE)
        OnInterstitialAdClose(arg);
    else
        return false;
    return true;
}

void PaymentController::GotoPayment(const PayableUnit& unit) {
    if (Trimmed(unit.Sku).empty()) {
        engine::Log::Error("purchase refused: the pack has no product id");
        return;
    }
    currentPayableUnit = unit;
    Core::Reg::PlatformAPI().MakePurchase(unit.Sku);
}

bool PaymentController::MatchesInFlight(const std::string& msg) const {
    return currentPayableUnit && Utils::EqualsIgnoreCase(Trimmed(msg), Trimmed(currentPayableUnit->Sku));
}

void PaymentController::PaymentSuccess(const std::string& msg) {
    const bool noAdsInFlight = currentPayableUnit && currentPayableUnit->IsNoAdUnit();
    if (Trimmed(msg) == PayableUnit::NO_ADS_SKU && !noAdsInFlight) {
        // The host restoring an earlier remove-ads purchase.
        Core::Reg::IsNOAdFree = true;
        return;
    }
    if (!MatchesInFlight(msg)) {
        engine::Log::Info("purchase success for " + msg + " ignored: it is not the purchase in flight");
        return;
    }
    // Cleared before anyone hears of it, so an answer repeated from a listener finds nothing in flight.
    PayableUnit unit = *currentPayableUnit;
    currentPayableUnit.reset();
    if (unit.IsNoAdUnit())
        Core::Reg::IsNOAdFree = true;
    Core::Reg::EventDispatcher().DispatchEvent(
        AppEvent::Create(AppEventType::PAYMENT_SUCCEED, PaymentValue{unit, msg}));
    Core::Reg::PlatformAPI().ReportEvent("buy_gems", "success", std::to_string(unit.Coins));
}

void PaymentController::PaymentFailure(const std::string& msg) {
    if (!MatchesInFlight(msg)) {
        engine::Log::Info("purchase failure for " + msg + " ignored: it is not the purchase in flight");
        return;
    }
    PayableUnit unit = *currentPayableUnit;
    currentPayableUnit.reset();
    Core::Reg::EventDispatcher().DispatchEvent(
        AppEvent::Create(AppEventType::PAYMENT_FAILED, PaymentValue{unit, msg}));
}

void PaymentController::OnPaymentSucceed(AppEvent& evt) {
    // Only the live controller pays, so a stray second controller never grants the pack again.
    if (Instance() != this)
        return;
    auto payment = PaymentOf(evt);
    if (!payment)
        return;
    const PayableUnit& unit = payment->v1;
    if (unit.PayableType == PayableType::Gems && unit.Coins > 0)
        CurrencyManager::Instance().Add(UnitType::Diamond, unit.Coins);
    // A purchase is a save point: what was paid for is on disk at once.
    engine::SaveQueue::Flush();
    Core::Reg::PlatformAPI().ReportRealTimeEvent("sku_click", Utils::FormatGeneral(unit.Price, 7), "success");
}

void PaymentController::OnPaymentFailed(AppEvent& evt) {
    if (Instance() != this)
        return;
    auto payment = PaymentOf(evt);
    if (!payment)
        return;
    if (!payment->v2.empty())
        Core::Reg::PlatformAPI().ShowToast(payment->v2);
    Core::Reg::PlatformAPI().ReportRealTimeEvent("sku_click", Utils::FormatGeneral(payment->v1.Price, 7),
                                                 "failure");
}

void PaymentController::OnAdImpressionWithBid(const std::string&) {}
void PaymentController::OnAdClk() {}
void PaymentController::OnInterstitialAdClose(const std::string&) {}
