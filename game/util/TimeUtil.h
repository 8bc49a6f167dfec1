#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace Foundation {

// A wall-clock date-time in the device's time zone, and one in UTC (whole seconds).
using LocalDateTime = std::chrono::local_seconds;
using UtcDateTime = std::chrono::sys_seconds;

// Unix-time conversions and clock formats. "Local" is the device zone as the C library sees it (TZ).
class TimeUtil {
public:
    // The device clock every date the game reads comes from. The balance simulator puts a clock of its own
    // in (the hours a player is away pass on it exactly), so a run repeats to the coin; an empty function
    // restores the device clock.
    static std::chrono::system_clock::time_point DeviceNow();
    static void SetDeviceClock(std::function<std::chrono::system_clock::time_point()> clock);

    // Current Unix seconds from the device clock, truncated to 32 bits.
    static int32_t GetCurrentUnixTimeStamp();
    static double GetCurrentUnixTimeStampMil();
    // Current Unix seconds, rounded, as decimal text.
    static std::string GetCurrentUnixTimeStampStr();

    // The trusted server time once it has been synchronised; until something plugs a source in
    // (the server-time object does), the device clock.
    static int32_t GetServerTimestamp();
    // An empty function restores the device clock.
    static void SetServerTimestampSource(std::function<int32_t()> source);
    // Whether a synchronised server time is plugged in (otherwise the device clock answers).
    static bool HasServerTimestampSource();

    static LocalDateTime UnixTimeStampToDateTime(int64_t t);
    static UtcDateTime UnixTimeStampToDateTimeUTC(int64_t t);
    // Unix seconds of a date-time (a local one is converted to UTC first), truncated to 32 bits.
    static int32_t ConverToUnixTimestamp(LocalDateTime date);
    static int32_t ConverToUnixTimestamp(UtcDateTime date);

    // Week of the year of the local date, weeks starting on Sunday and week 1 holding 1 January.
    static int GetCurrentWeekOfYear();
    static int GetCurrentWeekOfYear(int64_t time);

    static bool IsSameDay(int64_t t1, int64_t t2);
    // The local date of t1 is a later day than that of t2.
    static bool IsLater(int64_t t1, int64_t t2);
    // Same Sunday-based week once both UTC times are moved back 8 hours.
    static bool IsSameWeek(int64_t t1, int64_t t2);
    // Whole calendar days from the date of `start` to the date of `end` (negative if `end` is earlier).
    static int CalculateDays(LocalDateTime end, LocalDateTime start);

    // "mm:ss", "hh:mm:ss", "hh:mm"; each field at least two digits, hours not wrapped at a day,
    // a negative time shows as zero.
    static std::string TimeFormatInMinSec(float timeLeft);
    static std::string TimeFormatInHrsMinSec(int64_t seconds);
    static std::string TimeFormatInHrsMin(int64_t seconds);

    // Seconds from now (or from the Unix time `now`) to the next local midnight, truncated.
    static int SecondsToTomorrow();
    static int SecondsToTomorrow(int64_t now);
};

} // namespace Foundation
