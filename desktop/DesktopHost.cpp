/*
 * Answers the calls the game makes to its Android classes with desktop behaviour. Install
 * registers handlers by class and method name; they unpack text arguments and call the host's
 * methods, and results such as purchase, ad and time answers go back through Host::SendMessage to
 * named game objects. Toasts wait in a queue until there is a UI to show them, and analytics
 * events are appended to a file as JSON lines. A small state file is read in the constructor and
 * rewritten when a value changes. The process holds one host, which InstallDesktopHost builds from
 * the data path in force at that moment.
 */
#include "desktop/DesktopHost.h"

#include "engine/io/AtomicFile.h"
#include "engine/io/Quarantine.h"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include "desktop/SdlLibrary.h"
#include <nlohmann/json.hpp>

#include "desktop/StoreConfirmDialog.h"
#include "engine/core/Application.h"
#include "engine/host/Host.h"
#include "engine/log/Log.h"
#include "engine/prefs/Settings.h"
#include "engine/ui/EventSystem.h"
#include "game/platform/AndroidAPI.h"
#include "game/platform/AndroidAdBridge.h"
#include "game/platform/ByteShiftCodec.h"
#include "game/platform/PaymentController.h"
#include "game/screens/TipsDialog.h"
#include "game/util/CorvelUtil.h"
#include "game/util/TimeUtil.h"

namespace desktop {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;
using engine::Host;
using engine::HostArgs;
using engine::HostValue;
using Method = AndroidAPI::Method;

namespace {

// A missing argument reads as an empty text. The fallback is static so that the returned reference
// stays valid; otherwise it refers into args and lasts only as long as that list.
const std::string& Arg(const HostArgs& args, size_t i) {
    static const std::string none;
    return i < args.size() ? args[i] : none;
}

// stoi throws on an empty text, on one that does not start with a number and on overflow; all of
// these become 0. Trailing text is ignored, so "12abc" gives 12.
int IntArg(const HostArgs& args, size_t i) {
    try {
        return std::stoi(Arg(args, i));
    } catch (const std::exception&) {
        return 0;
    }
}

// Texts from the game may hold bytes that are not UTF-8; they are replaced rather than failing the line.
std::string Dump(const json& value) {
    // An indent of -1 keeps the value on one line, which the analytics file needs with its one
    // event per line. The library's default error handler would throw on invalid UTF-8.
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

int64_t NowMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Formats milliseconds since 1970 as UTC: 1500 becomes "1970-01-01T00:00:01.500Z". gmtime_r fills
// the caller's own struct, so no shared static buffer is involved.
std::string IsoUtc(int64_t millis) {
    std::time_t seconds = static_cast<std::time_t>(millis / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char date[32];
    std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &utc);
    char millisText[8];
    std::snprintf(millisText, sizeof millisText, ".%03dZ", static_cast<int>(((millis % 1000) + 1000) % 1000));
    return std::string(date) + millisText;
}

// Both time members come from one clock reading, so they agree. The ordered JSON type keeps
// insertion order, so a line starts with ts, time and channel, followed by what the sender adds.
json EventLine(const char* channel) {
    int64_t now = NowMillis();
    json line;
    line["ts"] = now;
    line["time"] = IsoUtc(now);
    line["channel"] = channel;
    return line;
}

// Holds the process's one host, null until InstallDesktopHost fills it; returned by reference so
// that it can be replaced. The comma expression calls HasClass only for its side effect and yields
// null.
std::unique_ptr<DesktopHost>& ProcessHost() {
    // Touching the host registry first makes it outlive this static: the host unregisters from it at exit.
    static std::unique_ptr<DesktopHost> host = (Host::HasClass(AndroidAPI::MAIN_ACTIVITY), nullptr);
    return host;
}

} // namespace

// The state is read before Install can register anything, so the first call from the game already
// sees the saved values.
DesktopHost::DesktopHost(std::string dataDir) : dataDir_(std::move(dataDir)) {
    LoadState();
}

// The registered handlers capture this, so they have to be gone before the members are destroyed.
DesktopHost::~DesktopHost() {
    Uninstall();
}

std::string DesktopHost::PathOf(const char* file) const {
    return (fs::path(dataDir_) / file).string();
}

// Handlers hold a plain pointer to this host, which must therefore stay at its address until
// Uninstall. Starting with Uninstall lets a second call replace the first registration.
void DesktopHost::Install() {
    Uninstall();
    const std::string main = AndroidAPI::ClassName(AndroidAPI::MAIN_ACTIVITY);
    auto call = [](const std::string& cls, const char* method, engine::HostCall fn) {
        Host::RegisterCall(cls, method, std::move(fn));
    };
    // Adapts an action without a result to the registry's signature: it runs the action and
    // returns an empty HostValue.
    auto none = [](auto&& action) {
        return [action](const HostArgs& args) -> HostValue {
            action(args);
            return std::monostate{};
        };
    };

    call(main, Method::BUY_CREDITS, none([this](const HostArgs& a) { BuyCredits(Arg(a, 0), Arg(a, 1)); }));
    call(main, Method::GET_REMOVE_ADS_UNLOCKED,
         [this](const HostArgs&) { return HostValue{GetRemoveAdsUnlocked()}; });
    call(main, Method::GET_SKU_PRICE,
         [this](const HostArgs& a) { return HostValue{GetSkuPrice(Arg(a, 0))}; });
    call(main, Method::HIDE_BANNER, none([this](const HostArgs&) { HideBanner(); }));
    call(main, Method::HIDE_SPLASH, none([this](const HostArgs&) { HideSplash(); }));
    call(main, Method::SHOW_TOAST, none([this](const HostArgs& a) { ShowToast(Arg(a, 0)); }));
    call(main, Method::RATE_US, none([this](const HostArgs&) { RateUs(); }));
    call(main, Method::SEND_FEEDBACK, none([this](const HostArgs&) { SendFeedback(); }));
    // The flag arrives as text, and only the exact spelling "True" forces a fresh read; "true" or
    // "1" count as false.
    call(main, Method::GET_CONFIG_STRING,
         [this](const HostArgs& a) { return HostValue{GetConfigString(Arg(a, 0) == "True")}; });
    call(main, Method::SYNC_TIMESTAMP, none([this](const HostArgs&) { SyncTimestamp(); }));
    call(main, Method::EUD, [this](const HostArgs& a) { return HostValue{Eud(Arg(a, 0))}; });
    call(main, Method::IS_USER_BEHAVIOR_LOG_ENABLE,
         [this](const HostArgs&) { return HostValue{IsUserBehaviorLogEnable()}; });

    call(AndroidAPI::ClassName(AndroidAPI::UTILITY), Method::GET_HTTP_HEADER,
         [this](const HostArgs&) { return HostValue{GetHttpHeader()}; });

    const std::string analytics = AndroidAPI::ClassName(AndroidAPI::ANALYTICS_HELPER);
    call(analytics, Method::SEND_REAL_TIME_EVENTS,
         none([this](const HostArgs& a) { SendRealTimeEvents(Arg(a, 0), Arg(a, 1), Arg(a, 2)); }));
    call(analytics, Method::SEND_EVENTS,
         none([this](const HostArgs& a) { SendEvents(Arg(a, 0), Arg(a, 1), Arg(a, 2)); }));
    call(AndroidAPI::ClassName(AndroidAPI::FIREBASE_ANALYTICS_HELPER), Method::SEND_EVENT,
         none([this](const HostArgs& a) { SendEvent(Arg(a, 0), Arg(a, 1)); }));

    const std::string notifications = AndroidAPI::ClassName(AndroidAPI::USER_NOTIFICATION_MANAGER);
    call(notifications, Method::IS_NOTIFICATION_ON,
         [this](const HostArgs&) { return HostValue{IsNotificationOn()}; });
    call(notifications, Method::SET_IS_NOTIFICATION_ON,
         none([this](const HostArgs& a) { SetIsNotificationOn(IntArg(a, 0)); }));

    const std::string ads = AndroidAPI::ClassName(AndroidAPI::AD_BRIDGE);
    call(ads, "loadAd", none([this](const HostArgs& a) { LoadAd(IntArg(a, 0)); }));
    call(ads, "showAd", none([this](const HostArgs& a) { ShowAd(IntArg(a, 0)); }));
    // These queries share one handler because they have the same answer here: no ad is ever
    // loaded.
    for (const char* query : {"isAdLoaded", "isAdLoadedWhenShow", "isShowLoading", "isLoadAdOnVideoClose"})
        call(ads, query, [this](const HostArgs& a) { return HostValue{IsAdLoaded(IntArg(a, 0))}; });
    call(ads, "getTransferFlowAds", [this](const HostArgs&) { return HostValue{GetTransferFlowAds()}; });

    // The id is handed over within the call itself. This lambda captures the host too, so
    // Uninstall has to clear the provider as well as the classes.
    engine::Application::SetAdvertisingIdProvider(
        [this](engine::Application::AdvertisingIdCallback answer) { answer(AdvertisingId(), true, ""); });

    // Bound by the game but without calls of their own.
    Host::RegisterClass(AndroidAPI::ClassName(AndroidAPI::REMOTE_CONFIG_HELPER));
    Host::RegisterClass(AndroidAPI::ClassName(AndroidAPI::NOTIFICATION_UTIL));
    installed_ = true;
}

// The class list must match the one in Install. A class registered there but missing here would
// keep handlers that point to a destroyed host.
void DesktopHost::Uninstall() {
    // A host that was not installed must not unregister anything, since the classes may by then
    // belong to another host.
    if (!installed_)
        return;
    for (const char* suffix :
         {AndroidAPI::MAIN_ACTIVITY, AndroidAPI::UTILITY, AndroidAPI::ANALYTICS_HELPER,
          AndroidAPI::FIREBASE_ANALYTICS_HELPER, AndroidAPI::USER_NOTIFICATION_MANAGER,
          AndroidAPI::REMOTE_CONFIG_HELPER, AndroidAPI::AD_BRIDGE, AndroidAPI::NOTIFICATION_UTIL})
        Host::UnregisterClass(AndroidAPI::ClassName(suffix));
    engine::Application::SetAdvertisingIdProvider({});
    installed_ = false;
}

// --- store ---

// The receivers the answers go to are the game's own.
static_assert(std::string_view(DesktopHost::AD_BRIDGE_OBJECT) == AndroidAdBridge::OBJECT_NAME);
// Messages find their receiver by name. Comparing the names at compile time makes a one-sided
// rename stop the build instead of leaving a purchase without its answer.
static_assert(std::string_view(DesktopHost::PAYMENT_SUCCESS_METHOD) == PaymentController::PAYMENT_SUCCESS);
static_assert(std::string_view(DesktopHost::PAYMENT_FAILURE_METHOD) == PaymentController::PAYMENT_FAILURE);

namespace {

// The desktop store's products: the game's diamond packs and the remove-ads pack, at the prices a player
// would see in a phone's store.
constexpr DesktopHost::StoreProduct kCatalogue[] = {
    {"gem_5", "250 Diamonds", "$4.99"},     {"gem_10", "500 Diamonds", "$9.99"},
    {"gem_20", "1,100 Diamonds", "$19.99"}, {"gem_50", "3,000 Diamonds", "$49.99"},
    {"gem_70", "4,500 Diamonds", "$69.99"}, {"gem_100", "6,500 Diamonds", "$99.99"},
    {"no_ads", "Remove Ads", "$2.99"},
};

// Success and failure carry the same payload, the product id; only the method name tells them
// apart.
void AnswerPurchase(const std::string& sku, bool bought) {
    Host::SendMessage(DesktopHost::PAYMENT_OBJECT,
                      bought ? DesktopHost::PAYMENT_SUCCESS_METHOD : DesktopHost::PAYMENT_FAILURE_METHOD,
                      sku);
}

// A window the player can click in: SDL's video is up on a real display, not the offscreen renderer.
bool HasInteractiveWindow() {
    // SDL is loaded with the first window or picture; before that there is none (and no reason to load it).
    if (!sdl::IsLoaded(sdl::Library::Core) || SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return false;
    // The driver name is null when video is not running. The "offscreen" and "dummy" drivers do
    // run, but there is no screen on which a player could click.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::string(driver) == "offscreen" || std::string(driver) == "dummy")
        return false;
    // A dialog also needs the game's event system, so a window alone is not enough.
    return engine::EventSystem::current() != nullptr;
}

// Auto leaves the switch and shares the final return, which also covers a value outside the enum.
const char* StoreModeName(DesktopHost::StoreMode mode) {
    switch (mode) {
    case DesktopHost::StoreMode::Ask:
        return "ask";
    case DesktopHost::StoreMode::Approve:
        return "approve";
    case DesktopHost::StoreMode::Decline:
        return "decline";
    case DesktopHost::StoreMode::Auto:
        break;
    }
    return "auto";
}

} // namespace

// The match is exact, including case. The pointer refers to a constant table and stays valid for
// the whole run; an unknown id gives null.
const DesktopHost::StoreProduct* DesktopHost::FindProduct(const std::string& sku) {
    for (const StoreProduct& product : kCatalogue)
        if (sku == product.sku)
            return &product;
    return nullptr;
}

// "auto" is not among the accepted words, so writing it in a setting is treated like any other
// unknown word.
std::optional<DesktopHost::StoreMode> DesktopHost::ParseStoreMode(const std::string& text) {
    if (text == "ask")
        return StoreMode::Ask;
    if (text == "approve")
        return StoreMode::Approve;
    if (text == "decline")
        return StoreMode::Decline;
    return std::nullopt;
}

// The environment variable comes before the settings file. An unknown word there does not end the
// search: with the variable set to "yes" and the file saying "approve", a warning is logged and
// approve applies.
std::optional<DesktopHost::StoreMode> DesktopHost::StoreModeSetting() const {
    if (const char* env = std::getenv(STORE_MODE_ENV); env && *env) {
        if (auto mode = ParseStoreMode(env))
            return mode;
        engine::Log::Warn(std::string(STORE_MODE_ENV) + "=" + env +
                          " is not ask, approve or decline; it is ignored");
    }
    if (dataDir_.empty())
        return std::nullopt;
    // Read only: the settings class owns the file, moves a broken one aside and keeps unknown members.
    auto read = engine::AtomicFile::Read(PathOf(engine::Settings::FileName));
    if (!read.ok())
        return std::nullopt;
    // With exceptions off, a broken text gives a discarded value, tested on the next line. find
    // would not be meaningful on an array or a number, hence the object test.
    json root = json::parse(read.text, nullptr, false);
    if (root.is_discarded() || !root.is_object())
        return std::nullopt;
    auto it = root.find(STORE_MODE_SETTING);
    if (it == root.end())
        return std::nullopt;
    // A member of the wrong type and an unknown word both end as none, so one warning covers them.
    // An absent member has already returned without a warning.
    auto mode = it->is_string() ? ParseStoreMode(it->get<std::string>()) : std::nullopt;
    if (!mode)
        engine::Log::Warn(std::string("settings member ") + STORE_MODE_SETTING +
                          " is not \"ask\", \"approve\" or \"decline\"; it is ignored");
    return mode;
}

// A mode set on the host itself wins, then the environment or settings file. Otherwise the player
// is asked if there is a window to click in, and the purchase is declined if not.
DesktopHost::StoreMode DesktopHost::ResolveStoreMode() const {
    if (storeMode_ != StoreMode::Auto)
        return storeMode_;
    if (auto mode = StoreModeSetting())
        return *mode;
    return HasInteractiveWindow() ? StoreMode::Ask : StoreMode::Decline;
}

// Gives the dialog only while it can still be answered. The stored reference is kept after an
// answer, so a dialog that is gone, being destroyed or already answered has to be filtered out
// here. The order of the tests matters, as each relies on the one before.
StoreConfirmDialog* DesktopHost::PendingConfirmation() const {
    StoreConfirmDialog* dialog = pendingConfirmation_.get();
    if (!dialog || !dialog->gameObject() || dialog->gameObject()->IsDestroying() || dialog->Answered())
        return nullptr;
    return dialog;
}

// Ends in one of two ways: the answer is sent before this returns, or a dialog is open and sends
// it later through onAnswer. A caller must be ready to receive the answer inside the call.
void DesktopHost::BuyCredits(const std::string& sku, const std::string& verifyIap) {
    // A newer purchase replaces the one waiting for the player, as the purchase controller does.
    if (StoreConfirmDialog* waiting = PendingConfirmation())
        waiting->Close();
    // Dropped before the early returns below, so a purchase that opens no dialog does not leave
    // the previous one recorded as pending.
    pendingConfirmation_ = nullptr;

    const StoreProduct* product = FindProduct(sku);
    // Comes before the mode is resolved, so an unknown product is declined even in approve mode.
    if (!product) {
        engine::Log::Warn("purchase of " + sku + " declined: the desktop store has no such product");
        AnswerPurchase(sku, false);
        return;
    }
    StoreMode mode = ResolveStoreMode();
    if (mode == StoreMode::Ask) {
        StoreConfirmDialogContext context;
        context.sku = sku;
        context.packText = product->packText;
        context.priceText = product->priceText;
        // Runs after this method has returned, so it holds its own copy of the product id. It does
        // not capture the host and therefore still works if the host has been replaced meanwhile.
        context.onAnswer = [sku](bool bought) {
            engine::Log::Info("purchase of " + sku + (bought ? " bought" : " cancelled") + " by the player");
            AnswerPurchase(sku, bought);
        };
        // Either no event system or a null result from ShowDialog leaves dialog null, and the
        // purchase falls through to a decline.
        StoreConfirmDialog* dialog =
            engine::EventSystem::current() ? StoreConfirmDialog::ShowDialog(std::move(context)) : nullptr;
        if (dialog) {
            pendingConfirmation_ = dialog;
            return;
        }
        // Nobody could ever answer a dialog here.
        mode = StoreMode::Decline;
    }
    if (mode == StoreMode::Approve) {
        engine::Log::Info("purchase of " + sku + " (verify " + verifyIap + ") approved: desktop store mode " +
                          StoreModeName(mode));
        AnswerPurchase(sku, true);
        return;
    }
    // Only decline gets this far, whether it was chosen, was the default or replaced a dialog that
    // could not be shown.
    engine::Log::Info("purchase of " + sku + " (verify " + verifyIap +
                      "): the store is not open on the desktop");
    ShowToast(STORE_CLOSED_TOAST);
    // The purchase controller matches the answer to the purchase in flight by its product id.
    AnswerPurchase(sku, false);
}

bool DesktopHost::GetRemoveAdsUnlocked() const {
    return false;
}

std::string DesktopHost::GetSkuPrice(const std::string&) const {
    return {};
} // the shop shows its own price

// --- screen services ---

void DesktopHost::HideBanner() {} // no banner on a PC
void DesktopHost::HideSplash() {} // the window shows the game from its first frame

// A toast goes into two lists with separate readers: TakeToasts empties one and ShowPendingToasts
// the other, so taking the texts does not keep them off the screen.
void DesktopHost::ShowToast(const std::string& message) {
    engine::Log::Info("toast: " + message);
    toasts_.push_back(message);
    unshownToasts_.push_back(message);
}

// Without an event system the toasts stay queued rather than being dropped, and a later call shows
// them in the order they came.
void DesktopHost::ShowPendingToasts() {
    if (unshownToasts_.empty() || !engine::EventSystem::current())
        return;
    std::vector<std::string> shown;
    shown.swap(unshownToasts_); // a tip that shows a toast of its own waits for the next frame
    for (const std::string& message : shown)
        TipsDialog::ShowDialog(message);
}

// Opens nothing: the request is counted, saved at once and answered with a toast. SendFeedback
// works the same way with its own counter.
void DesktopHost::RateUs() {
    ++rateUsCount_;
    SaveState();
    ShowToast(RATE_US_TOAST);
}

void DesktopHost::SendFeedback() {
    ++feedbackCount_;
    SaveState();
    ShowToast(FEEDBACK_TOAST);
}

// Hands over the texts gathered since the last call and leaves the list empty, so a toast is
// returned once.
std::vector<std::string> DesktopHost::TakeToasts() {
    std::vector<std::string> taken;
    taken.swap(toasts_);
    return taken;
}

// --- analytics ---

void DesktopHost::SendRealTimeEvents(const std::string& category, const std::string& action,
                                     const std::string& label) {
    // The channel value tells the senders' lines apart in the shared file: "realtime" here,
    // "event" in SendEvents and "named" in SendEvent.
    json line = EventLine("realtime");
    line["category"] = category;
    line["action"] = action;
    line["label"] = label;
    AppendAnalyticsLine(Dump(line));
}

void DesktopHost::SendEvents(const std::string& category, const std::string& action,
                             const std::string& label) {
    json line = EventLine("event");
    line["category"] = category;
    line["action"] = action;
    line["label"] = label;
    AppendAnalyticsLine(Dump(line));
}

void DesktopHost::SendEvent(const std::string& eventName, const std::string& paramsJson) {
    json line = EventLine("named");
    line["event"] = eventName;
    // Parameters are a JSON object text; anything else (some events send a plain text) is kept as text.
    json params = json::parse(paramsJson, nullptr, false);
    // Text that parses is stored as nested JSON, so {"level":3} is written as an object, while the
    // plain words level 3 are written as a string.
    if (params.is_discarded() || paramsJson.empty())
        line["params"] = paramsJson;
    else
        line["params"] = std::move(params);
    AppendAnalyticsLine(Dump(line));
}

bool DesktopHost::IsUserBehaviorLogEnable() const {
    return true;
} // the file keeps every event

// Opens and closes the file for each event, so no descriptor is held between events. A failure is
// logged and the event is lost; the game is not told.
void DesktopHost::AppendAnalyticsLine(const std::string& line) {
    if (dataDir_.empty()) {
        engine::Log::Warn("analytics event dropped: no data directory");
        return;
    }
    std::error_code ec;
    // The error is ignored on purpose of the next step: if the folder cannot be made, open fails
    // below and reports it.
    fs::create_directories(dataDir_, ec);
    std::string path = PathOf(ANALYTICS_FILE);
    // One write of the whole line to an append-only descriptor, so lines never interleave or get cut.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (fd < 0) {
        engine::Log::Error("could not open " + path + " for analytics");
        return;
    }
    // The newline is joined on first so that line and ending go out in a single write.
    std::string text = line + "\n";
    // A partial write counts as a failure and is not continued, since a second write could land
    // after another writer's line.
    if (::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
        engine::Log::Error("could not write an analytics event to " + path);
    ::close(fd);
}

// --- remote switches, header, time, decoding ---

std::string DesktopHost::GetConfigString(bool force) {
    // Answers from memory after the first call. The loaded flag is set before the read, so a
    // missing or broken file is remembered too and is looked at again only when force is true.
    if (remoteConfigLoaded_ && !force)
        return remoteConfig_;
    remoteConfigLoaded_ = true;
    // Cleared before reading, so a forced read of a file that has disappeared gives an empty text
    // and not the earlier switches.
    remoteConfig_.clear();
    std::string path = PathOf(REMOTE_CONFIG_FILE);
    // Without a data directory PathOf would give a path relative to the working directory, so
    // nothing is read in that case.
    auto read = dataDir_.empty() ? engine::AtomicFile::ReadResult{} : engine::AtomicFile::Read(path);
    if (!read.ok()) {
        engine::Log::Info("no remote switches: " + path + " is missing or unreadable, defaults apply");
        return remoteConfig_;
    }
    json root = json::parse(read.text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        engine::Log::Warn("no remote switches: " + path + " is not a JSON object, defaults apply");
        return remoteConfig_;
    }
    // Passes on the parsed object written out again on one line, so the file's own spacing and
    // line breaks do not reach the game.
    remoteConfig_ = Dump(root);
    return remoteConfig_;
}

std::string DesktopHost::GetHttpHeader() const {
    return R"({"platform":"desktop"})";
}

void DesktopHost::SyncTimestamp() {
    // The desktop's "server" time is the device clock the game reads its dates from.
    const auto device = Foundation::TimeUtil::DeviceNow().time_since_epoch();
    // Sent as decimal text in whole seconds, with the fraction cut off. The message goes out
    // during this call, not later.
    std::string now = std::to_string(std::chrono::duration_cast<std::chrono::seconds>(device).count());
    Host::SendMessage(SERVER_TIME_OBJECT, SERVER_TIME_METHOD, now);
}

// Works in two steps: Base64 to raw bytes, then the byte shift codec. Text that is not Base64
// gives an empty result and a warning.
std::string DesktopHost::Eud(const std::string& base64) const {
    std::string encoded;
    if (!CorvelUtil::TryBase64Decode(base64, encoded)) {
        engine::Log::Warn("EUD was handed a text that is not Base64");
        return {};
    }
    return ByteShiftCodec::eud(encoded);
}

// --- advertising id ---

namespace {

// A random (version 4) GUID in its usual text form. Not from the game's generator: making it must not
// change a seeded run.
std::string NewGuid() {
    // Takes one draw from the system's random source for each byte and keeps its low eight bits.
    std::random_device device;
    uint8_t bytes[16];
    for (uint8_t& b : bytes)
        b = static_cast<uint8_t>(device());
    // Puts the version, 4, in the high half of byte 6: 0xab becomes 0x4b.
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0f) | 0x40);
    // Sets the top two bits of byte 8 to 10, the variant mark: 0x12 becomes 0x92 and 0xff becomes
    // 0xbf.
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3f) | 0x80);
    static const char* digits = "0123456789abcdef";
    std::string text;
    for (int i = 0; i < 16; ++i) {
        // Dashes before bytes 4, 6, 8 and 10 give groups of 8, 4, 4, 4 and 12 digits, 36
        // characters in all, which is the shape LooksLikeGuid accepts.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text += '-';
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0x0f];
    }
    return text;
}

// Tests the shape only: length, dashes and hex digits. Capital letters pass, and the version and
// variant bits are not looked at.
bool LooksLikeGuid(const std::string& text) {
    if (text.size() != 36)
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        // Eight digits put the first dash at index 8; each following group of four moves the next
        // one by five, to 13, 18 and 23.
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i])))
            return false;
    }
    return true;
}

} // namespace

// Made when first asked for and saved at once, so later runs give the same id. If the state file
// could not be read, SaveState writes nothing and the new id lasts for this host only.
std::string DesktopHost::AdvertisingId() {
    if (advertisingId_.empty()) {
        advertisingId_ = NewGuid();
        SaveState();
    }
    return advertisingId_;
}

// --- notifications and persistent host state ---

int DesktopHost::IsNotificationOn() const {
    return notificationOn_ ? 1 : 0;
}

// Any value but 0 means on. The registered handler goes through IntArg, so an argument that is
// missing or not a number switches notifications off. An unchanged value causes no write.
void DesktopHost::SetIsNotificationOn(int isOn) {
    bool on = isOn != 0;
    if (on == notificationOn_)
        return;
    notificationOn_ = on;
    SaveState();
}

// Tells three failures apart: a missing file means defaults, an unreadable one means defaults and
// no saving, and a damaged one is moved aside so that a new file can take its place.
void DesktopHost::LoadState() {
    if (dataDir_.empty())
        return;
    const std::string path = PathOf(STATE_FILE);
    auto read = engine::AtomicFile::Read(path);
    if (read.status == engine::AtomicFile::ReadStatus::Missing)
        return;
    if (!read.ok()) {
        // Reported by the read; not damage, so it is kept as it is and never written over.
        stateUnreadable_ = true;
        return;
    }
    json state = json::parse(read.text, nullptr, false);
    if (state.is_discarded() || !state.is_object()) {
        // Kept for rescue; the host starts from its defaults.
        engine::Quarantine::MoveAside(path, "desktop host state");
        return;
    }
    // Members are read independently, with a type test for each. A missing or mistyped one keeps
    // its default and does not affect the others.
    if (auto it = state.find("notificationOn"); it != state.end() && it->is_boolean())
        notificationOn_ = it->get<bool>();
    if (auto it = state.find("rateUsCount"); it != state.end() && it->is_number_integer())
        rateUsCount_ = it->get<int>();
    if (auto it = state.find("feedbackCount"); it != state.end() && it->is_number_integer())
        feedbackCount_ = it->get<int>();
    if (auto it = state.find("advertisingId"); it != state.end() && it->is_string()) {
        // A refused id leaves advertisingId_ empty, which is what makes AdvertisingId create a new
        // one when next asked.
        if (LooksLikeGuid(it->get<std::string>()))
            advertisingId_ = it->get<std::string>();
        else
            engine::Log::Warn(path + ": advertisingId is not a GUID; a new one is made");
    }
}

// Writes the whole file from the fields, so members that LoadState does not know are lost at the
// next save. A new persistent field must be added in both methods.
void DesktopHost::SaveState() const {
    if (dataDir_.empty() || stateUnreadable_)
        return;
    json state;
    state["notificationOn"] = notificationOn_;
    state["rateUsCount"] = rateUsCount_;
    state["feedbackCount"] = feedbackCount_;
    if (!advertisingId_.empty())
        state["advertisingId"] = advertisingId_;
    engine::AtomicFile::Write(PathOf(STATE_FILE), state.dump(2) + "\n", 0600); // logs its own failure
}

// --- ads ---

void DesktopHost::AnswerAdUnavailable(int viewId) {
    // The notice is logged once per host, however many ads are asked for.
    if (!adsLogged_) {
        engine::Log::Info("no ad network on this computer: every ad answers as failed");
        adsLogged_ = true;
    }
    // A game that retries from its failure callback would otherwise loop inside this very call.
    if (answeringAd_)
        return;
    // While the flag is set, a nested LoadAd or ShowAd returns without a message of its own. The
    // flag is cleared after delivery, so a later request is answered again.
    answeringAd_ = true;
    Host::SendMessage(AD_BRIDGE_OBJECT, AD_FAILURE_METHOD, std::to_string(viewId));
    answeringAd_ = false;
}

// Loading and showing both fail at once, before the call returns, with the view id sent back as
// text so that the game can match the answer.
void DesktopHost::LoadAd(int viewId) {
    AnswerAdUnavailable(viewId);
}
void DesktopHost::ShowAd(int viewId) {
    AnswerAdUnavailable(viewId);
}
bool DesktopHost::IsAdLoaded(int) const {
    return false;
}
std::string DesktopHost::GetTransferFlowAds() const {
    return {};
}

// The data path must be set before this call, because the host copies it now and reads its state
// from there. The returned reference is valid until the next call, which destroys this host.
DesktopHost& InstallDesktopHost() {
    auto& host = ProcessHost();
    host.reset(); // the old host unregisters before the new one registers
    host = std::make_unique<DesktopHost>(engine::Application::persistentDataPath());
    host->Install();
    // A delivery that is already set is kept; otherwise messages go to whichever world is current
    // when they are sent.
    if (!Host::HasMessageDelivery())
        Host::SetMessageDelivery(&Host::DeliverToCurrentWorld);
    return *host;
}

// Does nothing until a host has been installed, so it can be called at any point of a run.
void ShowPendingToasts() {
    if (auto& host = ProcessHost())
        host->ShowPendingToasts();
}

} // namespace desktop
