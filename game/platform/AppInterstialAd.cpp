/*
 * Puts the ad-free check in front of the bridge's interstitial calls and keeps the pause between
 * two interstitials. TryShowAd is the paced path: it tests the ad-free flag, then the interval,
 * then the loaded state, and ends in ShowAd, which stamps the time. IsIntervalPassed measures from
 * that one stamp, so shows of different view ids, paced or direct, share a single pause.
 */
#include "game/platform/AppInterstialAd.h"

#include <optional>

#include "engine/core/Time.h"
#include "game/app/Reg.h"
#include "game/platform/AndroidAdBridge.h"
#include "game/platform/ConfigController.h"

namespace {

// Real seconds since start-up of the last interstitial shown.
std::optional<double>& LastShown() {
    // Empty means nothing was shown yet; a plain 0 would look like a show at start-up and begin a
    // pause.
    static std::optional<double> last;
    return last;
}

AndroidAdBridge* Bridge() {
    return AndroidAdBridge::Instance();
}

} // namespace

bool AppInterstialAd::CheckNoInterstitialAd() {
    return Core::Reg::PlatformAPI().IsAdFreeUser();
}

void AppInterstialAd::LoadAd(int viewId) {
    if (CheckNoInterstitialAd())
        return;
    if (AndroidAdBridge* bridge = Bridge())
        bridge->LoadAd(viewId);
}

void AppInterstialAd::ShowAd(int viewId) {
    if (CheckNoInterstitialAd())
        return;
    if (AndroidAdBridge* bridge = Bridge()) {
        bridge->ShowAd(viewId);
        // Stamped only when a bridge took the call, so a show without a host starts no pause.
        LastShown() = engine::Time::realtimeSinceStartupAsDouble();
    }
}

bool AppInterstialAd::isAdLoaded(int viewId) {
    if (CheckNoInterstitialAd())
        return false;
    AndroidAdBridge* bridge = Bridge();
    return bridge && bridge->IsAdLoaded(viewId);
}

bool AppInterstialAd::IsAdLoadedWhenShow(int viewId) {
    if (CheckNoInterstitialAd())
        return false;
    AndroidAdBridge* bridge = Bridge();
    return bridge && bridge->IsAdLoadedWhenShow(viewId);
}

bool AppInterstialAd::IsShowLoading(int viewId) {
    if (CheckNoInterstitialAd())
        return false;
    AndroidAdBridge* bridge = Bridge();
    return bridge && bridge->IsShowLoading(viewId);
}

bool AppInterstialAd::IsIntervalPassed() {
    const auto& last = LastShown();
    if (!last)
        return true;
    // One copy serves both reads, so the interval and its switch come from the same configuration
    // text.
    ConfigController config = ConfigController::Current();
    const int interval = config.InterstialInterval();
    if (config.InterstialIntervalEnable() <= 0 || interval <= 0)
        return true;
    // A clock that went back (a new world restarts real time) must not block ads for good.
    const double now = engine::Time::realtimeSinceStartupAsDouble();
    // With a last show at 100 and an interval of 60, 159.9 still waits and 160 passes; 5 passes by
    // the first test.
    return now < *last || now - *last >= interval;
}

bool AppInterstialAd::TryShowAd(int viewId) {
    // isAdLoaded is false without a bridge, so true is not returned when there is no host.
    if (CheckNoInterstitialAd() || !IsIntervalPassed() || !isAdLoaded(viewId))
        return false;
    ShowAd(viewId);
    return true;
}

void AppInterstialAd::ResetInterval() {
    LastShown().reset();
}
