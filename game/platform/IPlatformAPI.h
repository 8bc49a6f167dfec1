#pragma once
#include <string>

// The game's side of the native host: purchases, ads, analytics, remote switches and device services.
// Every operation is safe to call without a host; it then does nothing and answers none, empty, false or 0
// (the notification switch answers on).
class IPlatformAPI {
public:
    virtual ~IPlatformAPI() = default;

    // Sets the frame-rate target and binds the host classes; logs "API initialize failed!" if that fails.
    virtual void Initialize() = 0;

    // Starts a store purchase; the outcome arrives later as a message to the purchase controller.
    virtual void MakePurchase(const std::string& sku) = 0;
    virtual bool IsAdFreeUser() = 0;
    virtual void HideBanner() = 0;
    virtual void HidePlatformSplash() = 0;
    virtual void ShowToast(const std::string& message) = 0;
    virtual void RateUs() = 0;
    virtual void ContactUs() = 0;

    virtual void ReportRealTimeEvent(const std::string& category, const std::string& action,
                                     const std::string& label) = 0;
    virtual void ReportEvent(const std::string& category, const std::string& action,
                             const std::string& label) = 0;
    virtual void ReportEventByFireBase(const std::string& eventName, const std::string& paramsJson) = 0;
    // Whether the host wants the optional user-behaviour events.
    virtual bool IsUserBehaviorLogEnable() = 0;

    // The remote switches as a JSON object text, or empty; `force` asks the host to fetch them anew.
    virtual std::string GetConfigString(bool force) = 0;
    // The opaque device-information header for API requests, or empty.
    virtual std::string GetHttpHeader() = 0;
    // The store's price text for a product, or empty when the store gives none.
    virtual std::string GetSkuPrice(const std::string& sku) = 0;
    // Asks the host for the server time; it answers with a message to the server-time object.
    virtual void SyncTime() = 0;
    // The host's decoding of a text the server encoded, or empty.
    virtual std::string eud(const std::string& str) = 0;

    virtual bool IsNotificationOn() = 0;
    virtual void SetIsNotificationOn(bool isOn) = 0;
};
