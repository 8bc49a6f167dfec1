#pragma once
#include <array>
#include <string>

#include "game/platform/IPlatformAPI.h"

// The bridge to the native host: each operation is a static call on a host class named
// "<package name>.<suffix>", reached through the engine's host registry. A class that was not bound at
// Initialize() makes its calls do nothing.
class AndroidAPI : public IPlatformAPI {
public:
    // Host class suffixes, after Core::Reg::PackageName.
    static constexpr const char* MAIN_ACTIVITY = "MainActivity";
    static constexpr const char* UTILITY = "util.Utility";
    static constexpr const char* ANALYTICS_HELPER = "analytics.AnalyticsHelper";
    static constexpr const char* FIREBASE_ANALYTICS_HELPER = "analytics.FirebaseAnalyticsHelper";
    static constexpr const char* USER_NOTIFICATION_MANAGER = "notification.UserNotificationManager";
    static constexpr const char* REMOTE_CONFIG_HELPER = "config.RemoteConfigHelper";
    static constexpr const char* AD_BRIDGE = "adbridge.AdBridge";
    static constexpr const char* NOTIFICATION_UTIL = "notification.NotificationUtil";

    // Host method names, shared with the hosts that serve them.
    struct Method {
        // on MAIN_ACTIVITY
        static constexpr const char* BUY_CREDITS = "buyCredits";
        static constexpr const char* GET_REMOVE_ADS_UNLOCKED = "getRemoveAdsUnlocked";
        static constexpr const char* HIDE_BANNER = "hideBanner";
        static constexpr const char* HIDE_SPLASH = "hideAndroidSplash";
        static constexpr const char* SHOW_TOAST = "showToast";
        static constexpr const char* RATE_US = "rateUs";
        static constexpr const char* SEND_FEEDBACK = "sendFeedback";
        static constexpr const char* GET_CONFIG_STRING = "getConfigString";
        static constexpr const char* SYNC_TIMESTAMP = "syncTimestamp";
        static constexpr const char* EUD = "EUD";
        static constexpr const char* GET_SKU_PRICE = "getSkuPrice";
        static constexpr const char* IS_USER_BEHAVIOR_LOG_ENABLE = "isUserBehaviorLogEnable";
        // on UTILITY
        static constexpr const char* GET_HTTP_HEADER = "getHttpHeader";
        // on ANALYTICS_HELPER
        static constexpr const char* SEND_REAL_TIME_EVENTS = "sendRealTimeEvents";
        static constexpr const char* SEND_EVENTS = "sendEvents";
        // on FIREBASE_ANALYTICS_HELPER
        static constexpr const char* SEND_EVENT = "sendEvent";
        // on USER_NOTIFICATION_MANAGER (the switch travels as an integer, 1 or 0)
        static constexpr const char* IS_NOTIFICATION_ON = "isNotificationOn";
        static constexpr const char* SET_IS_NOTIFICATION_ON = "setIsNotificationOn";
    };

    static constexpr int TARGET_FRAME_RATE = 60;

    // The full host class name of a suffix.
    static std::string ClassName(const char* suffix);

    void Initialize() override;
    // Whether the class of that suffix was bound by the last Initialize().
    bool IsBound(const char* suffix) const;

    void MakePurchase(const std::string& sku) override;
    bool IsAdFreeUser() override;
    void HideBanner() override;
    void HidePlatformSplash() override;
    void ShowToast(const std::string& message) override;
    void RateUs() override;
    void ContactUs() override;

    void ReportRealTimeEvent(const std::string& category, const std::string& action,
                             const std::string& label) override;
    void ReportEvent(const std::string& category, const std::string& action,
                     const std::string& label) override;
    void ReportEventByFireBase(const std::string& eventName, const std::string& paramsJson) override;
    bool IsUserBehaviorLogEnable() override;

    std::string GetConfigString(bool force) override;
    std::string GetHttpHeader() override;
    std::string GetSkuPrice(const std::string& sku) override;
    void SyncTime() override;
    std::string eud(const std::string& str) override;

    bool IsNotificationOn() override;
    void SetIsNotificationOn(bool isOn) override;

private:
    static constexpr std::array<const char*, 8> kClasses = {MAIN_ACTIVITY,
                                                            UTILITY,
                                                            ANALYTICS_HELPER,
                                                            FIREBASE_ANALYTICS_HELPER,
                                                            USER_NOTIFICATION_MANAGER,
                                                            REMOTE_CONFIG_HELPER,
                                                            AD_BRIDGE,
                                                            NOTIFICATION_UTIL};

    // The bound class name of a suffix, or empty when it is not bound.
    const std::string& Bound(const char* suffix) const;

    std::array<std::string, kClasses.size()> bound_;
};
