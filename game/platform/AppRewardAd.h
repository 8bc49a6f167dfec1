#pragma once
#include "engine/core/Event.h"

class AndroidAdBridge;

// One rewarded-video placement: its view id and the events of its ads.
class AppRewardAd {
public:
    // The placements, alive for the whole run.
    static AppRewardAd& AddBall();
    static AppRewardAd& Revive();

    explicit AppRewardAd(int viewId) : viewId_(viewId) {}
    AppRewardAd(const AppRewardAd&) = delete;
    AppRewardAd& operator=(const AppRewardAd&) = delete;

    int ViewId() const { return viewId_; }

    engine::Event<> OnVideoLoaded;
    engine::Event<> OnVideoRewarded;
    engine::Event<> OnVideoClicked;
    engine::Event<> OnVideoFailure;
    engine::Event<> OnVideoClosed;

    // Registers this placement's callbacks with a new bridge: loaded, rewarded, clicked and failure raise
    // their events; closed raises OnVideoClosed and then loads the next ad when the host asks for that.
    void Setup(AndroidAdBridge& bridge);

    // Forwarded to the bridge's Instance with this view id; nothing (false) without a bridge.
    void LoadAd();
    bool IsLoaded();
    bool IsLoadedWhenShow();
    void ShowAd();

private:
    int viewId_;
};
