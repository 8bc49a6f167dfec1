// The ad bridge, its rewarded placements and interstitials against a recording host: notifications by
// view id, reload on close, the ad-free rule, the remote pacing of interstitials and the video freeze.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/host/Host.h"
#include "engine/io/TempDataDir.h"
#include "game/app/Reg.h"
#include "game/platform/AdViewIDConstants.h"
#include "game/platform/AndroidAPI.h"
#include "game/platform/AndroidAdBridge.h"
#include "game/platform/AppInterstialAd.h"
#include "game/platform/AppRewardAd.h"
#include "game/platform/InterstialAdHelper.h"
#include "game/player/CPlayerPrefs.h"
#include "game/player/PrefKeys.h"

using engine::Host;
using engine::HostArgs;
using engine::HostValue;

namespace {

// Stands in for the native ad side. Calls to the ad class are written to calls as text such as
// "showAd(1)", in the order they come in, and the yes or no answers come from the answers map.
// Messages in the other direction go through Notify.
class AdsTest : public testutil::TempDataDir {
protected:
    void SetUp() override {
        TempDataDir::SetUp();
        Host::Reset();
        engine::AudioBackend::Install(std::make_unique<engine::SilentAudioBackend>());
        const std::string ads = AndroidAPI::ClassName(AndroidAPI::AD_BRIDGE);
        for (const char* method : {"loadAd", "showAd"})
            Host::RegisterCall(ads, method, [this, method](const HostArgs& a) {
                calls.push_back(std::string(method) + "(" + a.at(0) + ")");
                return HostValue{};
            });
        for (const char* query :
             {"isAdLoaded", "isAdLoadedWhenShow", "isShowLoading", "isLoadAdOnVideoClose"})
            Host::RegisterCall(ads, query, [this, query](const HostArgs& a) {
                calls.push_back(std::string(query) + "(" + a.at(0) + ")");
                // A query the test has not set answers false, because operator[] creates a missing
                // entry with that value.
                return HostValue{answers[query]};
            });
        const std::string main = AndroidAPI::ClassName(AndroidAPI::MAIN_ACTIVITY);
        // Both handlers read their field at call time, so a test can change adFree or config
        // between two calls.
        Host::RegisterCall(main, AndroidAPI::Method::GET_REMOVE_ADS_UNLOCKED,
                           [this](const HostArgs&) { return HostValue{adFree}; });
        Host::RegisterCall(main, AndroidAPI::Method::GET_CONFIG_STRING, [this](const HostArgs& a) {
            configFetches.push_back(a.at(0));
            return HostValue{config};
        });
        Host::SetMessageDelivery(&Host::DeliverToCurrentWorld);
        // Follows the registrations, because the platform layer binds to the classes known at this
        // point.
        Core::Reg::PlatformAPI().Initialize();
        // The pause between interstitials is static state and would otherwise carry over from the
        // previous test.
        AppInterstialAd::ResetInterval();
        world = std::make_unique<engine::World>();
        // The object has to carry this exact name, since host messages find the bridge by it.
        bridge = world->CreateGameObject(AndroidAdBridge::OBJECT_NAME)->AddComponent<AndroidAdBridge>();
    }
    void TearDown() override {
        // The placements are static and outlive the test, while subscribers often capture its
        // local variables. Clearing the events keeps a later notification from calling into a dead
        // stack frame.
        for (AppRewardAd* ad : {&AppRewardAd::AddBall(), &AppRewardAd::Revive()})
            for (auto* e : {&ad->OnVideoLoaded, &ad->OnVideoRewarded, &ad->OnVideoClicked,
                            &ad->OnVideoFailure, &ad->OnVideoClosed})
                e->Clear();
        world.reset();
        // Time scale is global; a test that ends frozen or sped up would affect the next one.
        engine::Time::SetTimeScale(1);
        engine::AudioBackend::Install(nullptr);
        Host::Reset();
        // With the host emptied, initializing again releases the bindings to the handlers of this
        // fixture.
        Core::Reg::PlatformAPI().Initialize();
        AppInterstialAd::ResetInterval();
        TempDataDir::TearDown();
    }

    // Sends a message the way the native side does. The result tells whether it was delivered, and
    // an unknown method name gives false.
    static bool Notify(const char* method, const std::string& arg = {}) {
        return Host::SendMessage(AndroidAdBridge::OBJECT_NAME, method, arg);
    }
    void Run(double seconds) {
        // Adding 0.5 before the cast rounds to the nearest number of steps, so a quotient just
        // below a whole number does not lose a step. Zero seconds runs no step at all.
        for (int i = 0; i < static_cast<int>(seconds / engine::World::kFixedStep + 0.5); ++i)
            world->Step(engine::World::kFixedStep);
    }

    std::unique_ptr<engine::World> world;
    AndroidAdBridge* bridge = nullptr;
    std::vector<std::string> calls;
    std::vector<std::string> configFetches;
    std::map<std::string, bool> answers;
    bool adFree = false;
    std::string config;
};

} // namespace

TEST_F(AdsTest, HostNotificationsRaiseTheEventsOfTheirPlacement) {
    struct Case {
        const char* notification;
        // A pointer to member lets one loop body reach the same event on both placements.
        engine::Event<> AppRewardAd::*event;
    };
    const Case cases[] = {
        {"OnAdLoaded", &AppRewardAd::OnVideoLoaded},   {"OnAdRewarded", &AppRewardAd::OnVideoRewarded},
        {"OnAdClicked", &AppRewardAd::OnVideoClicked}, {"OnAdFailure", &AppRewardAd::OnVideoFailure},
        {"OnAdClosed", &AppRewardAd::OnVideoClosed},
    };
    ASSERT_EQ(AndroidAdBridge::Instance(), bridge);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notification);
        // One counter for each placement shows not only that an event ran but also that the other
        // placement stayed quiet. View id 1 belongs to AddBall and 3 to Revive. The subscribers
        // capture these loop variables, so they are cleared at the end of each round.
        int hint = 0, revive = 0;
        (AppRewardAd::AddBall().*c.event).Subscribe([&] { ++hint; });
        (AppRewardAd::Revive().*c.event).Subscribe([&] { ++revive; });
        ASSERT_TRUE(Notify(c.notification, "1"));
        EXPECT_EQ(hint, 1);
        EXPECT_EQ(revive, 0);
        Notify(c.notification, "3");
        EXPECT_EQ(revive, 1);
        // No placement for view id 2, and texts that are no view id: nothing runs, nothing breaks.
        for (const char* other : {"2", "", "abc", "1.5", "99999999999999", "-3"})
            Notify(c.notification, other);
        // One call for each valid id makes 2; any reaction to the other texts would raise the sum.
        EXPECT_EQ(hint + revive, 2);
        (AppRewardAd::AddBall().*c.event).Clear();
        (AppRewardAd::Revive().*c.event).Clear();
    }
}

TEST_F(AdsTest, AClosedRewardedAdReloadsOnlyWhenTheHostSaysSo) {
    for (bool reload : {false, true}) {
        SCOPED_TRACE(reload);
        calls.clear();
        // The host decides for each closed ad whether a new one is loaded, so both answers are
        // tried with the same notification.
        answers["isLoadAdOnVideoClose"] = reload;
        std::vector<std::string> order;
        auto token = AppRewardAd::Revive().OnVideoClosed.Subscribe([&] { order.push_back("closed"); });
        Notify("OnAdClosed", "3");
        // The subscriber refers to the local order vector, so it has to be removed before the
        // round ends.
        AppRewardAd::Revive().OnVideoClosed.Unsubscribe(token);
        EXPECT_EQ(order, (std::vector<std::string>{"closed"}));
        // The question is asked in both rounds and must come before the load. Comparing the full
        // list also rules out a second load.
        std::vector<std::string> expected{"isLoadAdOnVideoClose(3)"};
        if (reload)
            expected.push_back("loadAd(3)");
        EXPECT_EQ(calls, expected);
    }
}

TEST_F(AdsTest, RewardedCallsGoToTheHostWithTheirViewId) {
    answers["isAdLoaded"] = true;
    AppRewardAd::Revive().LoadAd();
    EXPECT_TRUE(AppRewardAd::Revive().IsLoaded());
    // No answer is set for this query, so it is false, yet the call still shows up in the list
    // with AddBall's id.
    EXPECT_FALSE(AppRewardAd::AddBall().IsLoadedWhenShow());
    AppRewardAd::AddBall().ShowAd();
    EXPECT_EQ(calls,
              (std::vector<std::string>{"loadAd(3)", "isAdLoaded(3)", "isAdLoadedWhenShow(1)", "showAd(1)"}));

    // Without a bridge in the scene, or without the host's ad class, nothing reaches the host.
    calls.clear();
    // Takes effect at once, without a stepped frame, so the next calls already find no bridge.
    world->DestroyImmediate(bridge->gameObject());
    AppRewardAd::Revive().ShowAd();
    EXPECT_FALSE(AppRewardAd::Revive().IsLoaded());
    Host::UnregisterClass(AndroidAPI::ClassName(AndroidAPI::AD_BRIDGE));
    // This bridge is created after the ad class was removed, so it stays unbound. Its queries then
    // return false or empty text without calling the host.
    auto* unbound = world->CreateGameObject(AndroidAdBridge::OBJECT_NAME)->AddComponent<AndroidAdBridge>();
    EXPECT_FALSE(unbound->IsBound());
    AppRewardAd::Revive().LoadAd();
    EXPECT_FALSE(unbound->IsAdLoaded(3));
    EXPECT_EQ(unbound->GetTransferFlowAds(), "");
    EXPECT_TRUE(calls.empty());
}

TEST_F(AdsTest, AnAdFreeUserGetsNoInterstitials) {
    // The host would say yes to everything, so each refusal below can only come from the ad-free
    // rule.
    answers = {{"isAdLoaded", true}, {"isAdLoadedWhenShow", true}, {"isShowLoading", true}};
    adFree = true;
    EXPECT_TRUE(AppInterstialAd::CheckNoInterstitialAd());
    AppInterstialAd::LoadAd(AdViewIDConstants::WinPage);
    AppInterstialAd::ShowAd(AdViewIDConstants::WinPage);
    EXPECT_FALSE(AppInterstialAd::isAdLoaded(AdViewIDConstants::WinPage));
    EXPECT_FALSE(AppInterstialAd::IsAdLoadedWhenShow(AdViewIDConstants::WinPage));
    EXPECT_FALSE(AppInterstialAd::IsShowLoading(AdViewIDConstants::WinPage));
    EXPECT_FALSE(AppInterstialAd::TryShowAd(AdViewIDConstants::WinPage));
    // The rule is applied before the host is contacted: not even the queries are passed on.
    EXPECT_TRUE(calls.empty());

    // The unlocked state is asked for again rather than remembered, so the change takes effect on
    // the very next call.
    adFree = false;
    AppInterstialAd::LoadAd(2);
    EXPECT_TRUE(AppInterstialAd::isAdLoaded(2));
    EXPECT_TRUE(AppInterstialAd::IsShowLoading(2));
    EXPECT_EQ(calls, (std::vector<std::string>{"loadAd(2)", "isAdLoaded(2)", "isShowLoading(2)"}));
    EXPECT_FALSE(InterstialAdHelper::ShowAd(bridge));
}

TEST_F(AdsTest, InterstitialsArePacedByTheRemoteSwitch) {
    answers["isAdLoaded"] = true;
    struct Case {
        const char* config;
        double wait; // real seconds between the two tries
        bool second; // whether the second try shows
    };
    // The cases lie just either side of the limit: 59 and 61 seconds around the default 60, 29 and
    // 31 around a configured 30. Pacing is off when interval_enable is 0 or the interval itself is
    // 0. In the last row the section has the wrong type, so the default applies and 10 seconds are
    // too few.
    const Case cases[] = {
        {"", 59, false}, // default 60 s
        {"", 61, true},
        {R"({"interstial":{"interval":30,"interval_enable":1}})", 29, false},
        {R"({"interstial":{"interval":30,"interval_enable":1}})", 31, true},
        {R"({"interstial":{"interval":30,"interval_enable":0}})", 0, true}, // pacing off
        {R"({"interstial":{"interval":0}})", 0, true},
        {R"({"interstial":"broken"})", 10, false}, // unreadable: defaults
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.config) + " after " + std::to_string(c.wait));
        config = c.config;
        // Forgets the previous case's ad, so the first try is free to show. That ad then starts
        // the pause which the second try is measured against.
        AppInterstialAd::ResetInterval();
        calls.clear();
        EXPECT_TRUE(AppInterstialAd::TryShowAd(2));
        Run(c.wait);
        EXPECT_EQ(AppInterstialAd::TryShowAd(2), c.second);
    }

    // An ad that is not loaded is not shown, and does not start the pause.
    AppInterstialAd::ResetInterval();
    // The host is asked once and showAd never follows. Because nothing was shown, the interval
    // still counts as passed and the next loaded ad need not wait.
    answers["isAdLoaded"] = false;
    calls.clear();
    EXPECT_FALSE(AppInterstialAd::TryShowAd(2));
    EXPECT_EQ(calls, (std::vector<std::string>{"isAdLoaded(2)"}));
    EXPECT_TRUE(AppInterstialAd::IsIntervalPassed());
}

TEST_F(AdsTest, AVideoFreezesTheGameUntilItCloses) {
    engine::Time::SetTimeScale(1.7f); // double speed
    ASSERT_TRUE(Notify("OnVideoShown"));
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    // By now the current scale is 0. Saving it again would lose the 1.7 and leave the game frozen
    // after the video.
    Notify("OnVideoShown"); // told twice: still back to double speed afterwards
    Notify("OnVideoClosed");
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.7f);
    // Closed without having been shown: normal speed.
    engine::Time::SetTimeScale(0);
    // The saved speed was used up by the first close, so this one falls back to 1 instead of
    // restoring 1.7 again or staying at 0.
    Notify("OnVideoClosed");
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(AdsTest, SwitchesAndKeywordFromTheHost) {
    ASSERT_TRUE(Notify("OnReUpdate"));
    // The notice leads to exactly one fetch of the remote settings, with the text "True" as its
    // first argument.
    EXPECT_EQ(configFetches, (std::vector<std::string>{"True"}));
    ASSERT_TRUE(Notify("OnKeywordCallback", "spring_sale"));
    EXPECT_EQ(CPlayerPrefs::GetString(PrefKeys::LauncherKeyword, ""), "spring_sale");
    // Closing the stores makes the next read come from disk, so the same value again proves that
    // the keyword was written and not just held in memory.
    CloseStores(); // saved, so a restart still has it
    EXPECT_EQ(CPlayerPrefs::GetString(PrefKeys::LauncherKeyword, ""), "spring_sale");
    EXPECT_FALSE(Notify("NoSuchNotice"));
}
