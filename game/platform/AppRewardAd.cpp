/*
 * Joins each rewarded-video placement to the bridge and turns the bridge's callbacks into the
 * placement's events. Setup has to run for every new bridge, since the callbacks are registered
 * with that bridge, while the listeners sit on the placement. Loads and shows go to whichever
 * bridge is the Instance at the time of the call.
 */
#include "game/platform/AppRewardAd.h"

#include "engine/core/Object.h"
#include "game/platform/AdViewIDConstants.h"
#include "game/platform/AndroidAdBridge.h"

AppRewardAd& AppRewardAd::AddBall() {
    // Built on the first call and kept, so listeners on its events carry over from one bridge to
    // the next.
    static AppRewardAd placement(AdViewIDConstants::Hint);
    return placement;
}

AppRewardAd& AppRewardAd::Revive() {
    static AppRewardAd placement(AdViewIDConstants::Revive);
    return placement;
}

void AppRewardAd::Setup(AndroidAdBridge& bridge) {
    // The placements outlive every bridge; the closed callback finds the bridge it belongs to by reference.
    engine::Ref<AndroidAdBridge> owner(&bridge);
    bridge.RegisterAdLoaded(viewId_, [this] { OnVideoLoaded.Invoke(); });
    bridge.RegisterAdRewarded(viewId_, [this] { OnVideoRewarded.Invoke(); });
    bridge.RegisterAdClicked(viewId_, [this] { OnVideoClicked.Invoke(); });
    bridge.RegisterAdFailure(viewId_, [this] { OnVideoFailure.Invoke(); });
    bridge.RegisterAdClosed(viewId_, [this, owner] {
        OnVideoClosed.Invoke();
        // Tested after the event, so a bridge that went away while listeners ran is not called.
        // The reload goes to the bridge that reported the close, not to the current Instance.
        if (owner && owner->IsLoadAdOnVideoClose(viewId_))
            owner->LoadAd(viewId_);
    });
}

void AppRewardAd::LoadAd() {
    if (AndroidAdBridge* bridge = AndroidAdBridge::Instance())
        bridge->LoadAd(viewId_);
}

bool AppRewardAd::IsLoaded() {
    AndroidAdBridge* bridge = AndroidAdBridge::Instance();
    return bridge && bridge->IsAdLoaded(viewId_);
}

bool AppRewardAd::IsLoadedWhenShow() {
    AndroidAdBridge* bridge = AndroidAdBridge::Instance();
    return bridge && bridge->IsAdLoadedWhenShow(viewId_);
}

void AppRewardAd::ShowAd() {
    if (AndroidAdBridge* bridge = AndroidAdBridge::Instance())
        bridge->ShowAd(viewId_);
}
