#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"

class StoreConfirmDialog;

namespace desktop {

// The native host of a PC: it serves every host call the game makes, each in one method below, and sends
// the host's answers back to the game's objects as messages. Files live in the given data directory.
class DesktopHost {
public:
    static constexpr const char* ANALYTICS_FILE = "analytics.jsonl";
    static constexpr const char* REMOTE_CONFIG_FILE = "remote_config.json";
    // The switches and counters a phone would keep in its system settings.
    static constexpr const char* STATE_FILE = "desktop_host.json";

    // Answer receivers of the game, by object name and method.
    static constexpr const char* SERVER_TIME_OBJECT = "SyncData";
    static constexpr const char* SERVER_TIME_METHOD = "OnTimestampSynced";
    static constexpr const char* PAYMENT_OBJECT = "PaymentController";
    static constexpr const char* PAYMENT_SUCCESS_METHOD = "PaymentSuccess";
    static constexpr const char* PAYMENT_FAILURE_METHOD = "PaymentFailure";
    static constexpr const char* AD_BRIDGE_OBJECT = "AndroidAdBridge";
    static constexpr const char* AD_FAILURE_METHOD = "OnAdFailure";

    // How the desktop store answers a purchase. "ask": a confirmation dialog with "Buy" and "Cancel";
    // "approve": every purchase succeeds at once (scripted headless runs); "decline": every purchase fails.
    // Chosen by the CASTLE_DESKTOP_STORE environment variable, else the "desktop_store" member of
    // settings.json, else by what the run has: "ask" in a window, "decline" headless.
    enum class StoreMode { Auto, Ask, Approve, Decline };
    static constexpr const char* STORE_MODE_ENV = "CASTLE_DESKTOP_STORE";
    static constexpr const char* STORE_MODE_SETTING = "desktop_store";

    // One product of the desktop store's catalogue.
    struct StoreProduct {
        const char* sku;
        const char* packText;
        const char* priceText;
    };
    static const StoreProduct* FindProduct(const std::string& sku);
    static std::optional<StoreMode> ParseStoreMode(const std::string& text);

    static constexpr const char* STORE_CLOSED_TOAST = "The store is not open on this computer yet.";
    static constexpr const char* RATE_US_TOAST = "Thank you for rating Castle Defence!";
    static constexpr const char* FEEDBACK_TOAST = "Thank you! Your feedback request has been noted.";

    explicit DesktopHost(std::string dataDir);
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    // Registers every host class and call with the engine's host registry; Uninstall removes them.
    void Install();
    void Uninstall();

    // Store: answers the purchase by the store mode (above) with a message to the purchase controller; a
    // product the catalogue does not know fails at once.
    void BuyCredits(const std::string& sku, const std::string& verifyIap);
    // Fixes the mode for this host, over the environment and the settings (StoreMode::Auto lets them
    // decide again).
    void SetStoreMode(StoreMode mode) { storeMode_ = mode; }
    // The mode the next purchase gets; never Auto.
    StoreMode ResolveStoreMode() const;
    // The confirmation dialog waiting for the player, or null.
    StoreConfirmDialog* PendingConfirmation() const;
    bool GetRemoveAdsUnlocked() const;
    std::string GetSkuPrice(const std::string& sku) const;

    // Screen services.
    void HideBanner();
    void HideSplash();
    void ShowToast(const std::string& message);
    void RateUs();
    void SendFeedback();

    // Analytics: one JSON line per event, appended to ANALYTICS_FILE.
    void SendRealTimeEvents(const std::string& category, const std::string& action, const std::string& label);
    void SendEvents(const std::string& category, const std::string& action, const std::string& label);
    void SendEvent(const std::string& eventName, const std::string& paramsJson);
    bool IsUserBehaviorLogEnable() const;

    // Remote switches from REMOTE_CONFIG_FILE as compact JSON, or empty. Read once, again when forced.
    std::string GetConfigString(bool force);
    std::string GetHttpHeader() const;
    // Answers with the system clock's Unix seconds as a message to the server-time object.
    void SyncTimestamp();
    // Decodes what the game hands over: Base64 of a server-encoded text.
    std::string Eud(const std::string& base64) const;

    // The computer's advertising id, as a phone's system would give it: a GUID made on first use and kept
    // in STATE_FILE, so the test-device list can name this computer.
    std::string AdvertisingId();

    // Notifications switch, kept across runs; 1 on, 0 off.
    int IsNotificationOn() const;
    void SetIsNotificationOn(int isOn);

    // Ads: a PC has no ad network. Loading or showing answers the ad bridge as an ad that failed
    // (OnAdFailure with the view id), logged once per host; every query answers false.
    void LoadAd(int viewId);
    void ShowAd(int viewId);
    bool IsAdLoaded(int viewId) const;
    std::string GetTransferFlowAds() const;

    // The toasts shown since the last call, oldest first.
    std::vector<std::string> TakeToasts();
    // Puts the toasts not yet on screen up as floating tips, once the game has a screen that takes them
    // (an event system); the front end calls it after every frame.
    void ShowPendingToasts();
    int RateUsCount() const { return rateUsCount_; }
    int FeedbackCount() const { return feedbackCount_; }
    const std::string& DataDir() const { return dataDir_; }

private:
    void AppendAnalyticsLine(const std::string& line);
    void LoadState();
    void SaveState() const;
    std::string PathOf(const char* file) const;
    std::optional<StoreMode> StoreModeSetting() const;
    void AnswerAdUnavailable(int viewId);

    std::string dataDir_;
    std::vector<std::string> toasts_;
    std::vector<std::string> unshownToasts_;
    std::string remoteConfig_;
    bool remoteConfigLoaded_ = false;
    bool notificationOn_ = true;
    std::string advertisingId_;
    int rateUsCount_ = 0;
    int feedbackCount_ = 0;
    bool stateUnreadable_ = false; // the state file is there but cannot be read: never written over
    bool installed_ = false;
    StoreMode storeMode_ = StoreMode::Auto;
    engine::Ref<StoreConfirmDialog> pendingConfirmation_;
    bool adsLogged_ = false;
    bool answeringAd_ = false;
};

// Makes the process-wide desktop host for the persistent data directory, registers it, and routes host
// answers to the running world unless a delivery is already set. Calling it again replaces the host.
DesktopHost& InstallDesktopHost();
// ShowPendingToasts of the process's desktop host, when there is one.
void ShowPendingToasts();

} // namespace desktop
