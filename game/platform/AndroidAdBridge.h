#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

// The scene behaviour that carries ad calls to the host and the host's ad notifications back. The host
// answers by message to the object named OBJECT_NAME, with the view id as decimal text.
class AndroidAdBridge : public engine::Behaviour {
public:
    // The object the host sends ad notifications to.
    static constexpr const char* OBJECT_NAME = "AndroidAdBridge";

    // Host methods on the ad bridge class.
    struct Method {
        static constexpr const char* LOAD_AD = "loadAd";
        static constexpr const char* SHOW_AD = "showAd";
        static constexpr const char* IS_AD_LOADED = "isAdLoaded";
        static constexpr const char* IS_AD_LOADED_WHEN_SHOW = "isAdLoadedWhenShow";
        static constexpr const char* IS_SHOW_LOADING = "isShowLoading";
        static constexpr const char* IS_LOAD_AD_ON_VIDEO_CLOSE = "isLoadAdOnVideoClose";
        static constexpr const char* GET_TRANSFER_FLOW_ADS = "getTransferFlowAds";
    };

    using Callback = std::function<void()>;
    using CallbackMap = std::map<int, Callback>;

    // The last bridge created, or null.
    static AndroidAdBridge* Instance();

    CallbackMap adLoadedActions;
    CallbackMap adRewardedActions;
    CallbackMap adClickedActions;
    CallbackMap adClosedActions;
    CallbackMap adFailureActions;
    CallbackMap bannerLoadedActions;
    CallbackMap bannerImpressionActions;

    void Awake() override;
    bool OnMessage(const std::string& method, const std::string& arg) override;

    // Whether the host's ad class was bound at creation.
    bool IsBound() const { return !adClass_.empty(); }

    // Calls to the host; without a bound class they do nothing and queries answer false or empty.
    void LoadAd(int viewId);
    void ShowAd(int viewId);
    bool IsAdLoaded(int viewId);
    bool IsAdLoadedWhenShow(int viewId);
    bool IsShowLoading(int viewId);
    bool IsLoadAdOnVideoClose(int viewId);
    std::string GetTransferFlowAds();

    // Notifications from the host: the view id as decimal text; an unregistered or unreadable id does
    // nothing.
    void OnAdLoaded(const std::string& viewId);
    void OnAdRewarded(const std::string& viewId);
    void OnAdClicked(const std::string& viewId);
    void OnAdClosed(const std::string& viewId);
    void OnAdFailure(const std::string& viewId);
    void OnBannerLoaded(const std::string& viewId);
    void onBannerImpression(const std::string& viewId);
    // A full-screen video is up: the game freezes and the music stops until OnVideoClosed.
    void OnVideoShown();
    void OnVideoClosed();
    // The host's remote switches changed: fetch them anew.
    void OnReUpdate();
    void OnKeywordCallback(const std::string& keyword);

    // Registering for a view id replaces that id's earlier callback.
    void RegisterAdLoaded(int viewId, Callback callback);
    void RegisterAdRewarded(int viewId, Callback callback);
    void RegisterAdClicked(int viewId, Callback callback);
    void RegisterAdClosed(int viewId, Callback callback);
    void RegisterAdFailure(int viewId, Callback callback);
    void RegisterBannerLoaded(int viewId, Callback callback);
    void RegisterBannerImpression(int viewId, Callback callback);

    // The decimal view id of a notification; none for anything else.
    static std::optional<int> ParseViewId(const std::string& text);

private:
    void Run(const CallbackMap& actions, const std::string& viewId, const char* what);
    bool QueryBool(const char* method, int viewId);

    std::string adClass_;
    // The time scale before a video froze the game, restored when it closes.
    std::optional<float> scaleBeforeVideo_;
};
