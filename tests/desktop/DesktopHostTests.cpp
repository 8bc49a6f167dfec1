/*
 * Runs the desktop host against a temporary data directory, mostly through the AndroidAPI bridge
 * that the game calls. A test writes the files it needs, calls Start, which installs the host and
 * then binds the bridge, and checks return values, the files left behind, toasts, or the messages
 * sent back to game objects. Those messages are caught by a recording delivery function, so no
 * game world is needed. Restarts are played by building another host on the same directory.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "desktop/DesktopHost.h"
#include "engine/core/Application.h"
#include "engine/host/Host.h"
#include "game/platform/AndroidAPI.h"
#include "game/platform/ByteShiftCodec.h"
#include "game/platform/ConfigController.h"
#include "support/LogCapture.h"

namespace fs = std::filesystem;
using desktop::DesktopHost;
using engine::Host;
using nlohmann::json;

namespace {

// One answer from the host to the game: the object addressed, the method to call on it and its
// text argument.
struct Message {
    std::string object, method, arg;
};

// A fresh data directory and a bridge bound to a desktop host serving it.
class DesktopHostTest : public ::testing::Test {
protected:
    // The reset comes before the delivery function is set, because a reset also drops the
    // delivery.
    void SetUp() override {
        Host::Reset();
        std::string pattern = (fs::temp_directory_path() / "castle-host-XXXXXX").string();
        // mkdtemp fills in the X characters in place, so it needs the writable buffer, and the
        // path may be copied to dir only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        Host::SetMessageDelivery([this](const std::string& o, const std::string& m, const std::string& a) {
            messages.push_back({o, m, a});
            return true;
        });
    }
    // The host goes before its directory is deleted. The reset also drops the delivery function,
    // which holds a pointer to this fixture. Removing with an error code keeps a failed clean-up
    // from throwing.
    void TearDown() override {
        host.reset();
        Host::Reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // Install must precede Initialize, since the bridge binds to what the host has installed. On a
    // restart, call host.reset() first: the assignment builds the new host before it destroys the
    // old one, and both would be open on the same directory.
    DesktopHost& Start() {
        host = std::make_unique<DesktopHost>(dir.string());
        host->Install();
        api.Initialize();
        return *host;
    }

    void Write(const char* file, const std::string& text) { std::ofstream(dir / file) << text; }

    // Parses without exceptions, so a bad line shows up as a failed expectation with its text. It
    // is still added to the result, which keeps the indexes equal to the line numbers in the file.
    std::vector<json> AnalyticsLines() const {
        std::vector<json> lines;
        std::ifstream in(dir / DesktopHost::ANALYTICS_FILE);
        std::string line;
        while (std::getline(in, line)) {
            json parsed = json::parse(line, nullptr, false);
            EXPECT_FALSE(parsed.is_discarded()) << "not JSON: " << line;
            lines.push_back(parsed);
        }
        return lines;
    }

    fs::path dir;
    // Null until Start, and again after a test resets it to play the end of a run.
    std::unique_ptr<DesktopHost> host;
    AndroidAPI api;
    std::vector<Message> messages;
};

} // namespace

TEST_F(DesktopHostTest, BindsEveryClassTheGameUses) {
    // Capturing has to begin before Start, because binding happens inside it and a failure is only
    // seen in the log.
    LogCapture capture;
    Start();
    EXPECT_FALSE(capture.Contains("API initialize failed!"));
}

TEST_F(DesktopHostTest, AnalyticsEventsBecomeOneJsonLineEach) {
    Start();
    api.ReportRealTimeEvent("home", "upgrade_wall", "1");
    api.ReportEvent("buy_gems", "success", "500");
    api.ReportEventByFireBase("level_start", R"({"info":"3@1500@20","ext":"L0003_0003"})");
    api.ReportEventByFireBase("custom", "3@1500@20"); // some events send a plain text
    // The worst text for a line-based file: quotes, a line break and a byte that is not valid
    // UTF-8. It must still give exactly one line that parses.
    api.ReportRealTimeEvent("home", "say \"hi\"\nnext", std::string("bad\xff utf8"));

    auto lines = AnalyticsLines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0]["channel"], "realtime");
    EXPECT_EQ(lines[0]["category"], "home");
    EXPECT_EQ(lines[0]["action"], "upgrade_wall");
    EXPECT_EQ(lines[0]["label"], "1");
    EXPECT_TRUE(lines[0]["ts"].is_number_integer());
    // The stamp is in milliseconds: 1700000000000 / 1000 gives 1700000000 seconds, compared with
    // the clock within 5 seconds.
    EXPECT_NEAR(lines[0]["ts"].get<double>() / 1000.0, static_cast<double>(std::time(nullptr)), 5.0);
    EXPECT_TRUE(lines[0]["time"].is_string());
    EXPECT_EQ(lines[1]["channel"], "event");
    EXPECT_EQ(lines[1]["category"], "buy_gems");
    EXPECT_EQ(lines[2]["channel"], "named");
    EXPECT_EQ(lines[2]["event"], "level_start");
    EXPECT_EQ(lines[2]["params"]["ext"], "L0003_0003"); // parameters kept as a JSON object
    // Text that is not JSON is kept as a plain string, so a reader of the file has to expect both
    // forms of "params".
    EXPECT_EQ(lines[3]["params"], "3@1500@20");
    EXPECT_EQ(lines[4]["action"], "say \"hi\"\nnext"); // a line break in a text never splits a line
}

TEST_F(DesktopHostTest, AnalyticsAppendsToWhatIsThere) {
    Write(DesktopHost::ANALYTICS_FILE, "{\"earlier\":true}\n");
    Start();
    api.ReportEvent("a", "b", "c");
    // The first host is closed before another opens the same file. The second one is called
    // directly, without being installed, and its line must come after the two already there.
    host.reset();
    DesktopHost second(dir.string());
    second.SendEvents("d", "e", "f");
    auto lines = AnalyticsLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["earlier"], true);
    EXPECT_EQ(lines[2]["category"], "d");
}

TEST_F(DesktopHostTest, RemoteSwitchesComeFromTheConfigFile) {
    Write(DesktopHost::REMOTE_CONFIG_FILE, R"({ "verify_iap": 1, "is_debug_mode": 1 })");
    Start();
    // The answer is compact JSON with the spaces gone but the keys in the order of the file;
    // sorted keys would put is_debug_mode first.
    EXPECT_EQ(api.GetConfigString(false), R"({"verify_iap":1,"is_debug_mode":1})");
    ConfigController config(api.GetConfigString(false));
    EXPECT_EQ(config.VerifyIap(), 1);
    EXPECT_TRUE(config.IsDebugMode());

    // Read once; a forced fetch reads the file again.
    Write(DesktopHost::REMOTE_CONFIG_FILE, R"({"verify_iap":0})");
    EXPECT_EQ(api.GetConfigString(false), R"({"verify_iap":1,"is_debug_mode":1})");
    EXPECT_EQ(api.GetConfigString(true), R"({"verify_iap":0})");
}

TEST_F(DesktopHostTest, MissingOrBadConfigGivesNoSwitchesAndOneLogLine) {
    Start();
    {
        LogCapture capture;
        // The failed read is remembered as well: the second call gives the same empty answer
        // without logging again.
        EXPECT_EQ(api.GetConfigString(false), "");
        EXPECT_EQ(api.GetConfigString(false), "");
        EXPECT_EQ(capture.Count(DesktopHost::REMOTE_CONFIG_FILE), 1u);
    }
    // A cut-off object, valid JSON that is not an object, and an empty file must all be refused
    // alike. The forced fetch is needed because the result of the previous read is still held.
    for (const char* bad : {"{\"verify_iap\":", "[1,2,3]", ""}) {
        SCOPED_TRACE(bad);
        Write(DesktopHost::REMOTE_CONFIG_FILE, bad);
        LogCapture capture;
        EXPECT_EQ(api.GetConfigString(true), "");
        EXPECT_EQ(capture.Count(DesktopHost::REMOTE_CONFIG_FILE), 1u);
        // With an empty configuration the controller falls back to its own default, here 60.
        EXPECT_EQ(ConfigController(api.GetConfigString(false)).InterstialInterval(), 60);
    }
}

TEST_F(DesktopHostTest, ServerTimeIsAnsweredToTheServerTimeObject) {
    Start();
    api.SyncTime();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].object, "SyncData");
    EXPECT_EQ(messages[0].method, "OnTimestampSynced");
    EXPECT_NEAR(std::stod(messages[0].arg), static_cast<double>(std::time(nullptr)), 5.0);
    // No character outside 0 to 9 means no sign, fraction or exponent. The stod above would accept
    // those, so it cannot prove this.
    EXPECT_EQ(messages[0].arg.find_first_not_of("0123456789"), std::string::npos); // whole seconds
}

// The player has to get an answer even though nothing is sold here: the product id goes back with
// the failure, and a toast says why. The list comparison also proves that just one toast was
// queued.
TEST_F(DesktopHostTest, APurchaseIsAnsweredAsFailedWithItsProductId) {
    DesktopHost& desktop = Start();
    api.MakePurchase("gem_10");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].object, "PaymentController");
    EXPECT_EQ(messages[0].method, "PaymentFailure");
    EXPECT_EQ(messages[0].arg, "gem_10");
    EXPECT_EQ(desktop.TakeToasts(), (std::vector<std::string>{DesktopHost::STORE_CLOSED_TOAST}));
    EXPECT_FALSE(api.IsAdFreeUser());
}

TEST_F(DesktopHostTest, ToastsWaitToBeTaken) {
    DesktopHost& desktop = Start();
    api.ShowToast("Coins not enough");
    api.ShowToast("Max level");
    EXPECT_EQ(desktop.TakeToasts(), (std::vector<std::string>{"Coins not enough", "Max level"}));
    // Taking the toasts empties the queue, so each is handed out once and in the order it was
    // shown.
    EXPECT_TRUE(desktop.TakeToasts().empty());
}

TEST_F(DesktopHostTest, NotificationSwitchAndRatingsSurviveARestart) {
    DesktopHost& desktop = Start();
    EXPECT_TRUE(api.IsNotificationOn());
    api.SetIsNotificationOn(false);
    api.RateUs();
    api.ContactUs();
    EXPECT_FALSE(api.IsNotificationOn());
    // Rating and contacting each leave one toast; the notification switch leaves none.
    EXPECT_EQ(desktop.TakeToasts().size(), 2u);

    // The first host is still alive here, so this passes only if each change is saved when it is
    // made and not when the host is destroyed.
    DesktopHost restarted(dir.string());
    EXPECT_EQ(restarted.IsNotificationOn(), 0);
    EXPECT_EQ(restarted.RateUsCount(), 1);
    EXPECT_EQ(restarted.FeedbackCount(), 1);
    // A leftover temporary file would mean that a save was not carried through to the end.
    EXPECT_FALSE(fs::exists(dir / (std::string(DesktopHost::STATE_FILE) + ".tmp")));
}

TEST_F(DesktopHostTest, AnUnreadableStateFileIsKeptAsideNotLost) {
    Write(DesktopHost::STATE_FILE, "{ broken");
    DesktopHost desktop(dir.string());
    // With nothing readable the switch takes its default, on.
    EXPECT_EQ(desktop.IsNotificationOn(), 1);
    EXPECT_FALSE(fs::exists(dir / DesktopHost::STATE_FILE));
    // The file set aside is named after the state file, with some text between it and ".corrupt",
    // so the folder is searched by both ends of the name. Exactly one such file must exist, with
    // the damaged text unchanged.
    int aside = 0;
    for (const auto& entry : fs::directory_iterator(dir))
        if (const std::string name = entry.path().filename().string();
            name.rfind(std::string(DesktopHost::STATE_FILE) + ".", 0) == 0 && name.ends_with(".corrupt")) {
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            EXPECT_EQ(text.str(), "{ broken");
            ++aside;
        }
    EXPECT_EQ(aside, 1);
}

TEST_F(DesktopHostTest, EudDecodesWhatTheServerEncoded) {
    DesktopHost& desktop = Start();
    const std::string answer = R"({"code":0,"data":{"ts":1700000000}})";
    // eudd encodes and eud decodes, so the pair must return the original text. Input that cannot
    // be decoded gives an empty string.
    EXPECT_EQ(api.eud(ByteShiftCodec::eudd(answer)), answer);
    EXPECT_EQ(desktop.Eud("not base64!"), "");
}

TEST_F(DesktopHostTest, NoDataDirectoryWritesNothing) {
    // An empty directory name means that nothing can be stored; calls must still work, with
    // settings kept in memory only.
    host = std::make_unique<DesktopHost>("");
    host->Install();
    api.Initialize();
    api.ReportEvent("a", "b", "c");
    api.SetIsNotificationOn(false);
    EXPECT_EQ(api.GetConfigString(true), "");
    EXPECT_FALSE(api.IsNotificationOn()); // still remembered for this run
}

TEST_F(DesktopHostTest, InstallDesktopHostServesTheGameDataDirectory) {
    std::string savedPath = engine::Application::persistentDataPath();
    // The data path is shared by the whole process, so it is put back at the end for the tests
    // that follow.
    engine::Application::SetPersistentDataPath(dir.string());
    Host::Reset(); // no delivery yet: the install routes answers to the world
    DesktopHost& installed = desktop::InstallDesktopHost();
    EXPECT_EQ(installed.DataDir(), dir.string());
    EXPECT_TRUE(Host::HasMessageDelivery());
    api.Initialize();
    api.ReportEvent("x", "y", "z");
    EXPECT_EQ(AnalyticsLines().size(), 1u);
    desktop::InstallDesktopHost(); // a second install replaces the first cleanly
    api.ReportEvent("x", "y", "z");
    // Two and not three: after the second install an event reaches only the new host, not the
    // replaced one as well.
    EXPECT_EQ(AnalyticsLines().size(), 2u);
    engine::Application::SetPersistentDataPath(savedPath);
}

// The advertising id the console's test-device list names: asked through the engine, made once, kept.
TEST_F(DesktopHostTest, AdvertisingIdIsAGuidMadeOnceAndKeptAcrossRuns) {
    Start();
    std::string first;
    // The callback runs before the request returns, which is why the id can be checked right
    // below.
    ASSERT_TRUE(engine::Application::RequestAdvertisingIdentifierAsync(
        [&](const std::string& id, bool, const std::string& error) {
            first = id;
            EXPECT_TRUE(error.empty());
        }));
    // A GUID in text form has 32 hex digits and 4 hyphens, 36 characters; the digit at index 14 is
    // the version, and 4 stands for random.
    ASSERT_EQ(first.size(), 36u);
    EXPECT_EQ(first[8], '-');
    EXPECT_EQ(first[14], '4') << "a random GUID";
    // Read while the host is still running, so the id must already be in the file.
    json state = json::parse(std::ifstream(dir / DesktopHost::STATE_FILE));
    EXPECT_EQ(state.value("advertisingId", ""), first);

    host.reset(); // a later run
    EXPECT_FALSE(engine::Application::RequestAdvertisingIdentifierAsync([](auto&&...) {}))
        << "no host, no advertising id";
    Start();
    std::string again;
    engine::Application::RequestAdvertisingIdentifierAsync(
        [&](const std::string& id, bool, const std::string&) { again = id; });
    EXPECT_EQ(again, first);

    // A hand-edited id that is no GUID is replaced rather than trusted.
    host.reset();
    Write(DesktopHost::STATE_FILE, R"({"advertisingId":"not a guid"})");
    Start();
    EXPECT_NE(host->AdvertisingId(), "not a guid");
    EXPECT_EQ(host->AdvertisingId().size(), 36u);
}
