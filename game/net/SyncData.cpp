/*
 * Keeps the game's server time as a stored Unix second plus the time elapsed since it was stored.
 * Start asks the host, whose answer returns through OnMessage, while Request asks the API server
 * and ends in OnApiSuccess or StoreDeviceTime. These paths meet in OnTimestampSynced, which sets
 * the timestamp and the stopwatch together. Both values are static, so the static getters need no
 * instance.
 */
#include "game/net/SyncData.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <chrono>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/template/TypeRegistry.h"
#include "game/app/Reg.h"
#include "game/net/ApiSynctime.h"

namespace {

// Authored by name in the run-long templates, so the host's answer finds an object called "SyncData".
const bool kRegistered = (engine::RegisterComponent<SyncData>("SyncData"), true);

std::function<double()>& StopwatchClock() {
    static std::function<double()> clock;
    return clock;
}

double StopwatchNow() {
    if (StopwatchClock())
        return StopwatchClock()();
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// StopwatchNow() as read when syncedTimestamp was stored; it means something only while that
// timestamp is above 0.
double stopwatchStart = 0;

} // namespace

SyncData::SyncData() = default;
SyncData::~SyncData() = default;

// Set the clock before a time is synced: stopwatchStart keeps the reading of the earlier clock,
// and the two cannot be subtracted.
void SyncData::SetStopwatchClock(std::function<double()> clock) {
    StopwatchClock() = std::move(clock);
}

void SyncData::ResetSync() {
    syncedTimestamp = 0;
    stopwatchStart = 0;
    Foundation::TimeUtil::SetServerTimestampSource({});
}

void SyncData::Start() {
    (void)kRegistered;
    SyncServerTime();
}

// Requests are dropped here and not in their callbacks, because an ApiSynctime holds those
// callbacks and would be destroyed while one is running.
void SyncData::Update() {
    // Forget finished server requests (their client has gone).
    std::erase_if(requests_, [](const auto& api) { return api->httpClient() == nullptr; });
}

void SyncData::SyncServerTime() {
    Core::Reg::PlatformAPI().SyncTime();
}

// True means the method was recognised, even when its text is then refused.
bool SyncData::OnMessage(const std::string& method, const std::string& arg) {
    if (method != kSyncedMethod)
        return false;
    OnTimestampSynced(arg);
    return true;
}

bool SyncData::OnTimestampSynced(const std::string& time) {
    int64_t value = 0;
    // from_chars skips no spaces and reports overflow in ec. For "12.5" it stops at the point, so
    // end falls short of the text's end and the time is refused.
    auto [end, ec] = std::from_chars(time.data(), time.data() + time.size(), value);
    if (ec != std::errc() || end != time.data() + time.size() || time.empty()) {
        engine::Log::Warn("server time ignored: not a whole number of seconds");
        return false;
    }
    engine::Log::Debug("On server time synced: " + std::to_string(value) + ",True");
    syncedTimestamp = value;
    stopwatchStart = StopwatchNow();
    Foundation::TimeUtil::SetServerTimestampSource([] { return GetServerTimestamp(); });
    return true;
}

int32_t SyncData::GetServerTimestamp() {
    if (syncedTimestamp <= 0)
        return Foundation::TimeUtil::GetCurrentUnixTimeStamp();
    // With 1700000000 stored and 2.5 s elapsed, the sum 1700000002.5 becomes 1700000002; after 3.5
    // s it becomes 1700000004.
    double elapsed = StopwatchNow() - stopwatchStart;
    // nearbyint rounds half to even in the default rounding mode.
    return static_cast<int32_t>(
        static_cast<int64_t>(std::nearbyint(static_cast<double>(syncedTimestamp) + elapsed)));
}

Foundation::LocalDateTime SyncData::ServerTime() {
    if (syncedTimestamp <= 0)
        return Foundation::TimeUtil::UnixTimeStampToDateTime(Foundation::TimeUtil::GetCurrentUnixTimeStamp());
    // The zone's offset at the server time itself, so a daylight-saving change since 1970 does not shift it.
    return Foundation::TimeUtil::UnixTimeStampToDateTime(GetServerTimestamp());
}

void SyncData::Request() {
    auto api = std::make_unique<ApiSynctime>(gameObject());
    api->OnSuccess = [this](const std::string& text) { OnApiSuccess(text); };
    api->OnError = [this](const std::string&, int) { StoreDeviceTime(); };
    ApiSynctime* raw = api.get();
    // The list takes ownership before the request starts, so the object outlives this method; raw
    // is needed because the move empties api.
    requests_.push_back(std::move(api));
    raw->Request();
}

// Going through OnTimestampSynced also restarts the stopwatch, so later changes of the device
// clock no longer count.
void SyncData::StoreDeviceTime() {
    OnTimestampSynced(std::to_string(Foundation::TimeUtil::GetCurrentUnixTimeStamp()));
}

void SyncData::OnApiSuccess(const std::string& text) {
    using nlohmann::json;
    std::string decoded = Core::Reg::PlatformAPI().eud(text);
    if (decoded.empty()) {
        StoreDeviceTime();
        return;
    }
    try {
        json root = json::parse(decoded);
        if (!root.is_object() || !root.contains("data"))
            return; // an answer without a time leaves the state as it was
        // A missing "ts", or a "data" that is no object, throws here and ends in the device time
        // below.
        const json& ts = root.at("data").at("ts");
        // The time may be a JSON string or a number: both "1700000000" and 1700000000 give the
        // same digits.
        std::string value = ts.is_string() ? ts.get<std::string>() : ts.dump();
        if (OnTimestampSynced(value))
            return;
    } catch (const std::exception&) {
    }
    StoreDeviceTime();
}
