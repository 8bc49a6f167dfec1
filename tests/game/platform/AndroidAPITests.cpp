/*
 * Drives AndroidAPI against the static Host registry, which stands in for the phone side. A test
 * registers classes and handlers under their full names, calls Initialize to bind them, then
 * compares the recorded call texts or the returned values with what it expects. The handlers and
 * the bound classes are separate matters: a class has to be there when Initialize runs, or the
 * operations that need it fall back. The cases go from a complete host through one lacking a class
 * to one that throws or answers with the wrong type.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/host/Host.h"
#include "game/platform/AndroidAPI.h"
#include "game/platform/ByteShiftCodec.h"
#include "game/util/CorvelUtil.h"
#include "support/LogCapture.h"

using engine::Host;
using engine::HostArgs;
using engine::HostValue;
using M = AndroidAPI::Method;

namespace {

// Answer cuts this prefix and the dot after it from a class name, so the expected texts below
// start at "MainActivity" or "util.Utility".
const std::string kPackage = "com.vandrel.rerirade.duriduri.battle";

// Every class the bridge binds, by its full name as the host sees it.
const std::vector<std::string> kFullClassNames = {
    kPackage + ".MainActivity",
    kPackage + ".util.Utility",
    kPackage + ".analytics.AnalyticsHelper",
    kPackage + ".analytics.FirebaseAnalyticsHelper",
    kPackage + ".notification.UserNotificationManager",
    kPackage + ".config.RemoteConfigHelper",
    kPackage + ".adbridge.AdBridge",
    kPackage + ".notification.NotificationUtil",
};

// A host that records every call it gets and answers from a table.
class RecordingHost {
public:
    // Kept in order of arrival, so a comparison with a whole vector checks the order of the calls
    // and catches extra ones.
    std::vector<std::string> calls;

    // The handler keeps a pointer to this recorder, so the registration must not outlive it; the
    // fixture's TearDown resets Host while the recorder still exists. The class name and the
    // answer are held by value.
    void Answer(const std::string& cls, const char* method, HostValue value) {
        Host::RegisterCall(cls, method, [this, cls, method, value](const HostArgs& args) {
            // The class name must begin with kPackage: substr drops that many characters plus one
            // for the dot and would throw on a shorter name.
            std::string call = cls.substr(kPackage.size() + 1) + "." + method + "(";
            // Arguments are joined by bare commas, so two of them give "buyCredits(gem_10,1)" and
            // none gives "hideBanner()".
            for (size_t i = 0; i < args.size(); ++i)
                call += (i ? "," : "") + args[i];
            calls.push_back(call + ")");
            return value;
        });
    }
};

class AndroidAPITest : public ::testing::Test {
protected:
    void SetUp() override {
        Host::Reset();
        // Starting from -1 means the 60 seen in the first test can come only from Initialize.
        engine::Application::SetTargetFrameRate(-1);
    }
    // The handlers point into the host member, so they are dropped before the fixture is
    // destroyed.
    void TearDown() override { Host::Reset(); }

    // Binds every class, answering each call the bridge makes.
    void InstallFullHost() {
        // The last two classes but one and the last get no handler below; they are registered
        // because Initialize reports a failure when a class it wants is absent.
        for (const auto& cls : kFullClassNames)
            Host::RegisterClass(cls);
        const std::string main = kFullClassNames[0];
        for (const char* m : {M::BUY_CREDITS, M::HIDE_BANNER, M::HIDE_SPLASH, M::SHOW_TOAST, M::RATE_US,
                              M::SEND_FEEDBACK, M::SYNC_TIMESTAMP})
            host.Answer(main, m, HostValue{});
        host.Answer(main, M::GET_REMOVE_ADS_UNLOCKED, HostValue{true});
        host.Answer(main, M::IS_USER_BEHAVIOR_LOG_ENABLE, HostValue{true});
        host.Answer(main, M::GET_CONFIG_STRING, HostValue{std::string(R"({"verify_iap":1})")});
        host.Answer(main, M::GET_SKU_PRICE, HostValue{std::string("$0.99")});
        host.Answer(main, M::EUD, HostValue{std::string("decoded")});
        // These indices follow the order of kFullClassNames, so inserting or moving a name there
        // redirects the answers here.
        host.Answer(kFullClassNames[1], M::GET_HTTP_HEADER, HostValue{std::string("hdr")});
        host.Answer(kFullClassNames[2], M::SEND_REAL_TIME_EVENTS, HostValue{});
        host.Answer(kFullClassNames[2], M::SEND_EVENTS, HostValue{});
        host.Answer(kFullClassNames[3], M::SEND_EVENT, HostValue{});
        // 0 reads as off, the opposite of the bridge's fallback, so a false result proves that the
        // host's answer was used.
        host.Answer(kFullClassNames[4], M::IS_NOTIFICATION_ON, HostValue{0});
        host.Answer(kFullClassNames[4], M::SET_IS_NOTIFICATION_ON, HostValue{});
    }

    RecordingHost host;
    AndroidAPI api;
};

} // namespace

// With nothing registered, Initialize logs the failure yet still sets the frame rate, and the
// later calls must return quietly with neutral values.
TEST_F(AndroidAPITest, WithoutAHostEveryCallFallsBack) {
    LogCapture capture;
    api.Initialize();
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
    EXPECT_TRUE(capture.Contains("API initialize failed!"));

    // The calls without a result have no expectation of their own; the test fails here if one of
    // them throws.
    api.MakePurchase("gem_5");
    api.HideBanner();
    api.HidePlatformSplash();
    api.ShowToast("hello");
    api.RateUs();
    api.ContactUs();
    api.ReportRealTimeEvent("home", "talent", "clk");
    api.ReportEvent("buy_gems", "success", "500");
    api.ReportEventByFireBase("level_start", "{}");
    api.SyncTime();
    api.SetIsNotificationOn(false);
    EXPECT_FALSE(api.IsAdFreeUser());
    EXPECT_FALSE(api.IsUserBehaviorLogEnable());
    EXPECT_EQ(api.GetConfigString(true), "");
    EXPECT_EQ(api.GetHttpHeader(), "");
    EXPECT_EQ(api.GetSkuPrice("gem_5"), "");
    EXPECT_EQ(api.eud("abc"), "");
    EXPECT_TRUE(api.IsNotificationOn()); // notifications count as on when nobody says otherwise
}

// Binding happens in Initialize, so a complete host is not enough. IsNotificationOn gives its
// fallback of true although this host would answer 0.
TEST_F(AndroidAPITest, CallsBeforeInitializeDoNothingEvenWithAHost) {
    InstallFullHost();
    api.ShowToast("early");
    EXPECT_TRUE(api.IsNotificationOn());
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(AndroidAPITest, EachOperationReachesItsHostClassAndMethod) {
    InstallFullHost();
    LogCapture capture;
    api.Initialize();
    EXPECT_FALSE(capture.Contains("API initialize failed!"));
    for (const char* suffix : {AndroidAPI::MAIN_ACTIVITY, AndroidAPI::UTILITY, AndroidAPI::AD_BRIDGE})
        EXPECT_TRUE(api.IsBound(suffix));

    // Pairs one bridge call with the exact host calls it must cause; results are checked inside
    // the run function.
    struct Case {
        std::function<void()> run;
        std::vector<std::string> expected;
    };
    // MakePurchase first reads the config, and the verify_iap value of 1 in the host's answer
    // becomes the second argument of buyCredits. Flags travel in two forms: getConfigString gets
    // "True" or "False", while setIsNotificationOn gets 1 or 0. The text "hi?" encodes to "aGk/",
    // whose slash shows that the standard Base64 alphabet is used and not the URL one.
    const Case cases[] = {
        {[&] { api.MakePurchase("gem_10"); },
         {"MainActivity.getConfigString(False)", "MainActivity.buyCredits(gem_10,1)"}},
        {[&] { EXPECT_TRUE(api.IsAdFreeUser()); }, {"MainActivity.getRemoveAdsUnlocked()"}},
        {[&] { api.HideBanner(); }, {"MainActivity.hideBanner()"}},
        {[&] { api.HidePlatformSplash(); }, {"MainActivity.hideAndroidSplash()"}},
        {[&] { api.ShowToast("gem_5"); }, {"MainActivity.showToast(gem_5)"}},
        {[&] { api.RateUs(); }, {"MainActivity.rateUs()"}},
        {[&] { api.ContactUs(); }, {"MainActivity.sendFeedback()"}},
        {[&] { api.ReportRealTimeEvent("home", "hero", "buy"); },
         {"analytics.AnalyticsHelper.sendRealTimeEvents(home,hero,buy)"}},
        {[&] { api.ReportEvent("buy_gems", "success", "500"); },
         {"analytics.AnalyticsHelper.sendEvents(buy_gems,success,500)"}},
        {[&] { api.ReportEventByFireBase("level_start", "{}"); },
         {"analytics.FirebaseAnalyticsHelper.sendEvent(level_start,{})"}},
        {[&] { EXPECT_TRUE(api.IsUserBehaviorLogEnable()); }, {"MainActivity.isUserBehaviorLogEnable()"}},
        {[&] { EXPECT_EQ(api.GetConfigString(true), R"({"verify_iap":1})"); },
         {"MainActivity.getConfigString(True)"}},
        {[&] { EXPECT_EQ(api.GetHttpHeader(), "hdr"); }, {"util.Utility.getHttpHeader()"}},
        {[&] { EXPECT_EQ(api.GetSkuPrice("gem_5"), "$0.99"); }, {"MainActivity.getSkuPrice(gem_5)"}},
        {[&] { api.SyncTime(); }, {"MainActivity.syncTimestamp()"}},
        {[&] { EXPECT_EQ(api.eud("hi?"), "decoded"); }, {"MainActivity.EUD(aGk/)"}}, // Base64 on the way
        {[&] { EXPECT_FALSE(api.IsNotificationOn()); },
         {"notification.UserNotificationManager.isNotificationOn()"}},
        {[&] { api.SetIsNotificationOn(true); },
         {"notification.UserNotificationManager.setIsNotificationOn(1)"}},
        {[&] { api.SetIsNotificationOn(false); },
         {"notification.UserNotificationManager.setIsNotificationOn(0)"}},
    };
    for (const Case& c : cases) {
        // Without this, calls from earlier cases would still be in the list and the comparison
        // would fail.
        host.calls.clear();
        c.run();
        EXPECT_EQ(host.calls, c.expected);
    }
}

TEST_F(AndroidAPITest, AMissingClassLeavesTheOthersWorking) {
    InstallFullHost();
    Host::UnregisterClass(kFullClassNames[2]); // no analytics on this host
    LogCapture capture;
    api.Initialize();
    // One absent class is enough for the failure line, even though the remaining classes are
    // bound.
    EXPECT_TRUE(capture.Contains("API initialize failed!"));
    EXPECT_FALSE(api.IsBound(AndroidAPI::ANALYTICS_HELPER));
    api.ReportRealTimeEvent("home", "stat", "");
    api.ShowToast("still shown");
    // The analytics report left no trace, and the toast after it still arrived.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"MainActivity.showToast(still shown)"}));
}

TEST_F(AndroidAPITest, AHostThatFailsGivesTheFallback) {
    // An exception thrown by the host must stop at the bridge, which then answers as if nobody had
    // spoken.
    Host::RegisterCall(kFullClassNames[4], M::IS_NOTIFICATION_ON,
                       [](const HostArgs&) -> HostValue { throw std::runtime_error("service gone"); });
    // A number where text is expected counts as no answer, so eud gives the empty text and not
    // "42".
    Host::RegisterCall(kFullClassNames[0], M::EUD, [](const HostArgs&) { return HostValue{42}; });
    api.Initialize();
    EXPECT_TRUE(api.IsNotificationOn());
    EXPECT_EQ(api.eud("x"), "");
}
