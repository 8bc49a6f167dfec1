#pragma once
#include <optional>
#include <string>

#include "game/app/MonoSingleton.h"
#include "game/platform/PayableUnit.h"

namespace Core::Events {
class AppEvent;
}

// The one store purchase in flight. GotoPayment starts it at the host; the host answers by message to the
// object named "PaymentController" (PaymentSuccess / PaymentFailure with the product id), which becomes
// PAYMENT_SUCCEED or PAYMENT_FAILED on the app bus. The success listener grants the diamonds.
//
// An answer only counts for the purchase in flight and clears it, so a repeated, late or stray answer
// grants nothing.
class PaymentController : public MonoSingleton<PaymentController> {
public:
    // Receivers of the host's answers, by method name.
    static constexpr const char* PAYMENT_SUCCESS = "PaymentSuccess";
    static constexpr const char* PAYMENT_FAILURE = "PaymentFailure";
    static constexpr const char* ON_AD_IMPRESSION_WITH_BID = "OnAdImpressionWithBid";
    static constexpr const char* ON_AD_CLK = "OnAdClk";
    static constexpr const char* ON_INTERSTITIAL_AD_CLOSE = "OnInterstitialAdClose";

    std::optional<PayableUnit> currentPayableUnit;

    // Makes `unit` the purchase in flight (replacing any other) and asks the host to buy it. A unit without
    // a product id is refused (logged): no answer could ever match it.
    void GotoPayment(const PayableUnit& unit);

    // Host answers; `msg` is the product id of the finished purchase.
    void PaymentSuccess(const std::string& msg);
    void PaymentFailure(const std::string& msg);

    // Ad notifications the host may also send here; nothing to do for them.
    void OnAdImpressionWithBid(const std::string& text);
    void OnAdClk();
    void OnInterstitialAdClose(const std::string& text);

    void Awake() override;
    void OnDestroy() override;
    bool OnMessage(const std::string& method, const std::string& arg) override;

private:
    void OnPaymentSucceed(Core::Events::AppEvent& evt);
    void OnPaymentFailed(Core::Events::AppEvent& evt);
    // The in-flight unit when `msg` names it, ignoring letter case and surrounding blanks.
    bool MatchesInFlight(const std::string& msg) const;

    bool subscribed_ = false;
};
