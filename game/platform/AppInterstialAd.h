#pragma once

// Interstitial ads by view id. An ad-free user (the host's remove-ads flag) gets none: loads and shows never
// reach the host and every query answers false.
//
// The remote "interstial" switch paces them: with "interval_enable" 1 (the default) an interstitial shows at
// most once per "interval" real seconds (default 60); with 0, or an interval of 0 or less, there is no pause.
class AppInterstialAd {
public:
    static bool CheckNoInterstitialAd();

    static void LoadAd(int viewId);
    // Shows it without pacing (the caller decided), and starts the pause before the next one.
    static void ShowAd(int viewId);
    static bool isAdLoaded(int viewId);
    static bool IsAdLoadedWhenShow(int viewId);
    static bool IsShowLoading(int viewId);

    // Whether the pause since the last interstitial has passed, by the remote switches held now.
    static bool IsIntervalPassed();
    // Shows the interstitial when the user is not ad-free, the pause has passed and the ad is loaded; true
    // when it was shown.
    static bool TryShowAd(int viewId);

    // Forgets the last show (a new run).
    static void ResetInterval();
};
