/*
 * Carries ad requests to the host and routes its notifications to callbacks registered by view id.
 * A host message enters OnMessage, which picks the handler by name; the ad and banner handlers
 * pass their callback map to Run, which parses the id and calls the match. Video notices instead
 * freeze and restore the game's time scale and music. Awake must come before registrations and
 * host calls, since it empties the maps and binds the ad class.
 */
#include "game/platform/AndroidAdBridge.h"

#include <charconv>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/host/Host.h"
#include "engine/log/Log.h"
#include "engine/template/TypeRegistry.h"
#include "game/app/Reg.h"
#include "game/audio/AudioController.h"
#include "game/platform/AndroidAPI.h"
#include "game/platform/AppRewardAd.h"
#include "game/player/CPlayerPrefs.h"
#include "game/player/PrefKeys.h"

using engine::Host;

namespace {

// The comma expression registers the component while this constant is initialised, then yields
// true.
const bool kRegistered = (engine::RegisterComponent<AndroidAdBridge>("AndroidAdBridge"), true);

// Holds an object id and not a pointer, so Instance() looks the bridge up afresh on each call
// instead of keeping an address that may have gone stale.
engine::ObjectId& InstanceSlot() {
    static engine::ObjectId slot{};
    return slot;
}

} // namespace

AndroidAdBridge* AndroidAdBridge::Instance() {
    auto* bridge = dynamic_cast<AndroidAdBridge*>(engine::Object::Resolve(InstanceSlot()));
    // A bridge whose game object is already being destroyed counts as gone, so callers must check
    // for null.
    if (!bridge || !bridge->gameObject() || bridge->gameObject()->IsDestroying())
        return nullptr;
    return bridge;
}

void AndroidAdBridge::Awake() {
    (void)kRegistered;
    // A later bridge's Awake overwrites the slot, so the newest one answers Instance().
    InstanceSlot() = id();
    adLoadedActions.clear();
    adRewardedActions.clear();
    adClickedActions.clear();
    adClosedActions.clear();
    adFailureActions.clear();
    bannerLoadedActions.clear();
    bannerImpressionActions.clear();
    // Bound wherever the host serves the ad class: the phone's own, or the desktop host's stand-in.
    const std::string cls = AndroidAPI::ClassName(AndroidAPI::AD_BRIDGE);
    // An empty name marks the class as unbound; IsBound() tests just that. The host is asked only
    // here, so a class it gains later stays unbound until another Awake.
    adClass_ = Host::HasClass(cls) ? cls : std::string();
    // The setups come last: the maps are already cleared and adClass_ is set, so callbacks
    // registered there are kept and ad calls made there can reach the host.
    AppRewardAd::AddBall().Setup(*this);
    AppRewardAd::Revive().Setup(*this);
}

std::optional<int> AndroidAdBridge::ParseViewId(const std::string& text) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    // from_chars does not skip spaces, so both ends are trimmed first: " 3\n" gives 3.
    while (begin < end && (*begin == ' ' || *begin == '\t' || *begin == '\n' || *begin == '\r'))
        ++begin;
    while (end > begin && (end[-1] == ' ' || end[-1] == '\t' || end[-1] == '\n' || end[-1] == '\r'))
        --end;
    int value = 0;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    // Refuses blank text, numbers beyond int and trailing characters: "3x" parses 3 but stops at
    // the x, short of the end.
    if (ec != std::errc() || ptr != end || begin == end)
        return std::nullopt;
    return value;
}

// Names must match exactly, including the small first letter of onBannerImpression. True means the
// name is known, even if the view id then proves unreadable or has no callback.
bool AndroidAdBridge::OnMessage(const std::string& method, const std::string& arg) {
    if (method == "OnAdLoaded")
        OnAdLoaded(arg);
    else if (method == "OnAdRewarded")
        OnAdRewarded(arg);
    else if (method == "OnAdClicked")
        OnAdClicked(arg);
    else if (method == "OnAdClosed")
        OnAdClosed(arg);
    else if (method == "OnAdFailure")
        OnAdFailure(arg);
    else if (method == "OnBannerLoaded")
        OnBannerLoaded(arg);
    else if (method == "onBannerImpression")
        onBannerImpression(arg);
    else if (method == "OnVideoShown")
        OnVideoShown();
    else if (method == "OnVideoClosed")
        OnVideoClosed();
    else if (method == "OnReUpdate")
        OnReUpdate();
    else if (method == "OnKeywordCallback")
        OnKeywordCallback(arg);
    else
        return false;
    return true;
}

// --- calls to the host ---

void AndroidAdBridge::LoadAd(int viewId) {
    if (IsBound())
        Host::Call(adClass_, Method::LOAD_AD, {std::to_string(viewId)});
}

void AndroidAdBridge::ShowAd(int viewId) {
    if (IsBound())
        Host::Call(adClass_, Method::SHOW_AD, {std::to_string(viewId)});
}

bool AndroidAdBridge::QueryBool(const char* method, int viewId) {
    // The bound check comes first, so an unbound class answers false without a host call.
    return IsBound() && Host::CallBool(adClass_, method, {std::to_string(viewId)});
}

bool AndroidAdBridge::IsAdLoaded(int viewId) {
    return QueryBool(Method::IS_AD_LOADED, viewId);
}
bool AndroidAdBridge::IsAdLoadedWhenShow(int viewId) {
    return QueryBool(Method::IS_AD_LOADED_WHEN_SHOW, viewId);
}
bool AndroidAdBridge::IsShowLoading(int viewId) {
    return QueryBool(Method::IS_SHOW_LOADING, viewId);
}
bool AndroidAdBridge::IsLoadAdOnVideoClose(int viewId) {
    return QueryBool(Method::IS_LOAD_AD_ON_VIDEO_CLOSE, viewId);
}

std::string AndroidAdBridge::GetTransferFlowAds() {
    return IsBound() ? Host::CallString(adClass_, Method::GET_TRANSFER_FLOW_ADS) : std::string();
}

// --- notifications ---

void AndroidAdBridge::Run(const CallbackMap& actions, const std::string& viewId, const char* what) {
    auto id = ParseViewId(viewId);
    if (!id) {
        engine::Log::Warn(std::string("ad notification ") + what + " with an unreadable view id ignored");
        return;
    }
    auto it = actions.find(*id);
    // An empty callback is skipped too, since calling an empty std::function throws.
    if (it == actions.end() || !it->second)
        return;
    // A copy: the callback may register anew for its own view id.
    Callback callback = it->second;
    callback();
}

void AndroidAdBridge::OnAdLoaded(const std::string& viewId) {
    Run(adLoadedActions, viewId, "OnAdLoaded");
}
void AndroidAdBridge::OnAdRewarded(const std::string& viewId) {
    Run(adRewardedActions, viewId, "OnAdRewarded");
}
void AndroidAdBridge::OnAdClicked(const std::string& viewId) {
    Run(adClickedActions, viewId, "OnAdClicked");
}
void AndroidAdBridge::OnAdClosed(const std::string& viewId) {
    Run(adClosedActions, viewId, "OnAdClosed");
}
void AndroidAdBridge::OnAdFailure(const std::string& viewId) {
    Run(adFailureActions, viewId, "OnAdFailure");
}
void AndroidAdBridge::OnBannerLoaded(const std::string& viewId) {
    Run(bannerLoadedActions, viewId, "OnBannerLoaded");
}
void AndroidAdBridge::onBannerImpression(const std::string& viewId) {
    Run(bannerImpressionActions, viewId, "onBannerImpression");
}

// At double speed the first notice saves 2 and sets 0. Were a second notice to save again, it
// would store 0 and the game would stay frozen after closing.
void AndroidAdBridge::OnVideoShown() {
    // A second notice while a video is already up keeps the scale from before the first.
    if (!scaleBeforeVideo_)
        scaleBeforeVideo_ = engine::Time::timeScale();
    engine::Time::SetTimeScale(0);
    if (AudioController* audio = AudioController::Instance())
        audio->StopBackgroundMusic();
}

void AndroidAdBridge::OnVideoClosed() {
    // The speed the player had before the video (normally 1), so double speed or a pause survives it.
    engine::Time::SetTimeScale(scaleBeforeVideo_.value_or(1.0f));
    // Emptied so that the next video saves the scale of its own moment; otherwise OnVideoShown
    // would keep this old one.
    scaleBeforeVideo_.reset();
    if (AudioController* audio = AudioController::Instance())
        audio->ResumeBackgroundMusic();
}

void AndroidAdBridge::OnReUpdate() {
    // Called for the forced fetch alone; the returned string is not used here.
    Core::Reg::PlatformAPI().GetConfigString(true);
}

void AndroidAdBridge::OnKeywordCallback(const std::string& keyword) {
    CPlayerPrefs::SetString(PrefKeys::LauncherKeyword, keyword);
    // Saved at once, so the keyword does not depend on a later save elsewhere.
    CPlayerPrefs::Save();
}

// --- registration ---

void AndroidAdBridge::RegisterAdLoaded(int viewId, Callback callback) {
    // The subscript adds the id or replaces its callback. Registering an empty callback silences
    // the id, because Run skips it.
    adLoadedActions[viewId] = std::move(callback);
}
void AndroidAdBridge::RegisterAdRewarded(int viewId, Callback callback) {
    adRewardedActions[viewId] = std::move(callback);
}
void AndroidAdBridge::RegisterAdClicked(int viewId, Callback callback) {
    adClickedActions[viewId] = std::move(callback);
}
void AndroidAdBridge::RegisterAdClosed(int viewId, Callback callback) {
    adClosedActions[viewId] = std::move(callback);
}
void AndroidAdBridge::RegisterAdFailure(int viewId, Callback callback) {
    adFailureActions[viewId] = std::move(callback);
}
void AndroidAdBridge::RegisterBannerLoaded(int viewId, Callback callback) {
    bannerLoadedActions[viewId] = std::move(callback);
}
void AndroidAdBridge::RegisterBannerImpression(int viewId, Callback callback) {
    // Like the other registrations, it stays after it has run, so each further notification for
    // the id calls it again.
    bannerImpressionActions[viewId] = std::move(callback);
}
