#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/app/MonoSingleton.h"
#include "game/util/TimeUtil.h"

class ApiSynctime;

// One trusted current time: a Unix time received once (from the native host, or the API server's clock),
// advanced by a monotonic stopwatch that ignores changes of the device clock. Until a time arrives it
// answers with the device clock. Nothing is kept between runs.
class SyncData : public MonoSingleton<SyncData> {
public:
    static constexpr const char* kObjectName = "SyncData";
    static constexpr const char* kSyncedMethod = "OnTimestampSynced";

    SyncData();
    ~SyncData() override;

    // Unix seconds of the last synchronisation; 0 or less means none yet.
    static inline int64_t syncedTimestamp = 0;

    // Asks the native host for the time; its answer comes back to OnTimestampSynced. Runs at Start.
    void SyncServerTime();
    // Stores a time given as decimal Unix seconds and restarts the stopwatch. False (nothing changed)
    // when the text is not a whole decimal number.
    bool OnTimestampSynced(const std::string& time);
    // Fetches the time from the API server.
    void Request();

    static int32_t GetServerTimestamp();
    static Foundation::LocalDateTime ServerTime();

    // The stopwatch's clock in seconds; a monotonic clock unless a test sets another (empty restores it).
    static void SetStopwatchClock(std::function<double()> clock);
    // Back to "not synchronised", as at the start of a run.
    static void ResetSync();

    bool OnMessage(const std::string& method, const std::string& arg) override;

protected:
    void Start() override;
    void Update() override;

private:
    void OnApiSuccess(const std::string& text);
    void StoreDeviceTime();

    std::vector<std::unique_ptr<ApiSynctime>> requests_;
};
