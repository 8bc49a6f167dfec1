/*
 * Turns platform operations into static calls on host classes, with arguments passed as text.
 * Initialize looks up the class names once and keeps them in bound_, and the operations then fetch
 * theirs through Bound. Initialize has to run first: until then the names are empty, so commands
 * do nothing and queries give their fallback answers.
 */
#include "game/platform/AndroidAPI.h"

#include <cstring>

#include "engine/core/Application.h"
#include "engine/host/Host.h"
#include "engine/log/Log.h"
#include "game/app/Reg.h"
#include "game/platform/ConfigController.h"
#include "game/util/CorvelUtil.h"

using engine::Host;

std::string AndroidAPI::ClassName(const char* suffix) {
    return Core::Reg::GetJavaClassName(suffix);
}

// May run again: each slot is rewritten, and a class the host no longer has is cleared. One
// missing class logs an error but leaves the others usable.
void AndroidAPI::Initialize() {
    engine::Application::SetTargetFrameRate(TARGET_FRAME_RATE);
    bool allBound = true;
    for (size_t i = 0; i < kClasses.size(); ++i) {
        std::string name = ClassName(kClasses[i]);
        // bound_[i] belongs to kClasses[i]; Bound relies on the two arrays sharing this order.
        if (Host::HasClass(name)) {
            bound_[i] = std::move(name);
        } else {
            bound_[i].clear();
            allBound = false;
        }
    }
    if (!allBound)
        engine::Log::Error("API initialize failed!");
}

const std::string& AndroidAPI::Bound(const char* suffix) const {
    // Static because the method returns a reference, which must outlive the call; an unknown
    // suffix gives the same empty name as an unbound class.
    static const std::string none;
    // Compares the characters and not the pointers, so an equal suffix from another string also
    // matches.
    for (size_t i = 0; i < kClasses.size(); ++i)
        if (std::strcmp(kClasses[i], suffix) == 0)
            return bound_[i];
    return none;
}

bool AndroidAPI::IsBound(const char* suffix) const {
    return !Bound(suffix).empty();
}

namespace {

// One call on a bound class; an unbound class makes it nothing.
void CallVoid(const std::string& cls, const char* method, const engine::HostArgs& args = {}) {
    if (!cls.empty())
        Host::Call(cls, method, args);
}

} // namespace

void AndroidAPI::MakePurchase(const std::string& sku) {
    const auto& cls = Bound(MAIN_ACTIVITY);
    if (cls.empty())
        return;
    // The VerifyIap setting is read anew for each purchase, from the config string asked for
    // without force, and travels as text beside the sku.
    std::string verify = std::to_string(ConfigController(GetConfigString(false)).VerifyIap());
    Host::Call(cls, Method::BUY_CREDITS, {sku, verify});
}

// Without a bound class the user counts as not ad-free.
bool AndroidAPI::IsAdFreeUser() {
    const auto& cls = Bound(MAIN_ACTIVITY);
    return !cls.empty() && Host::CallBool(cls, Method::GET_REMOVE_ADS_UNLOCKED);
}

void AndroidAPI::HideBanner() {
    CallVoid(Bound(MAIN_ACTIVITY), Method::HIDE_BANNER);
}
void AndroidAPI::HidePlatformSplash() {
    CallVoid(Bound(MAIN_ACTIVITY), Method::HIDE_SPLASH);
}
void AndroidAPI::ShowToast(const std::string& message) {
    CallVoid(Bound(MAIN_ACTIVITY), Method::SHOW_TOAST, {message});
}
void AndroidAPI::RateUs() {
    CallVoid(Bound(MAIN_ACTIVITY), Method::RATE_US);
}
void AndroidAPI::ContactUs() {
    CallVoid(Bound(MAIN_ACTIVITY), Method::SEND_FEEDBACK);
}

void AndroidAPI::ReportRealTimeEvent(const std::string& category, const std::string& action,
                                     const std::string& label) {
    CallVoid(Bound(ANALYTICS_HELPER), Method::SEND_REAL_TIME_EVENTS, {category, action, label});
}

void AndroidAPI::ReportEvent(const std::string& category, const std::string& action,
                             const std::string& label) {
    CallVoid(Bound(ANALYTICS_HELPER), Method::SEND_EVENTS, {category, action, label});
}

void AndroidAPI::ReportEventByFireBase(const std::string& eventName, const std::string& paramsJson) {
    CallVoid(Bound(FIREBASE_ANALYTICS_HELPER), Method::SEND_EVENT, {eventName, paramsJson});
}

bool AndroidAPI::IsUserBehaviorLogEnable() {
    const auto& cls = Bound(MAIN_ACTIVITY);
    return !cls.empty() && Host::CallBool(cls, Method::IS_USER_BEHAVIOR_LOG_ENABLE);
}

// The flag travels as the word "True" or "False"; an empty result can mean that the class is not
// bound.
std::string AndroidAPI::GetConfigString(bool force) {
    const auto& cls = Bound(MAIN_ACTIVITY);
    if (cls.empty())
        return {};
    return Host::CallString(cls, Method::GET_CONFIG_STRING, {force ? "True" : "False"});
}

std::string AndroidAPI::GetHttpHeader() {
    const auto& cls = Bound(UTILITY);
    return cls.empty() ? std::string() : Host::CallString(cls, Method::GET_HTTP_HEADER);
}

std::string AndroidAPI::GetSkuPrice(const std::string& sku) {
    const auto& cls = Bound(MAIN_ACTIVITY);
    return cls.empty() ? std::string() : Host::CallString(cls, Method::GET_SKU_PRICE, {sku});
}

// Returns no time itself: the host answers later with a message that SyncData::OnMessage handles.
void AndroidAPI::SyncTime() {
    CallVoid(Bound(MAIN_ACTIVITY), Method::SYNC_TIMESTAMP);
}

// Callers must allow for an empty result, as when the class is not bound; SyncData::OnApiSuccess
// then falls back to the device time.
std::string AndroidAPI::eud(const std::string& str) {
    const auto& cls = Bound(MAIN_ACTIVITY);
    if (cls.empty())
        return {};
    // Base64 keeps the encoded bytes intact on their way through the host's text arguments.
    return Host::CallString(cls, Method::EUD, {CorvelUtil::Base64Encode(str)});
}

// Notifications count as on when the class is not bound, and for any host answer other than 0.
bool AndroidAPI::IsNotificationOn() {
    const auto& cls = Bound(USER_NOTIFICATION_MANAGER);
    if (cls.empty())
        return true;
    return Host::CallInt(cls, Method::IS_NOTIFICATION_ON, {}, 1) != 0;
}

void AndroidAPI::SetIsNotificationOn(bool isOn) {
    CallVoid(Bound(USER_NOTIFICATION_MANAGER), Method::SET_IS_NOTIFICATION_ON, {isOn ? "1" : "0"});
}
