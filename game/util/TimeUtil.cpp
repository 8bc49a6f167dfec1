/*
 * Converts Unix seconds to local or UTC dates, compares days and weeks, and formats durations as
 * clock text. Current device time comes through DeviceNow, which prefers a plugged-in clock to the
 * system one; server time has its own replaceable source and falls back to the device clock. Both
 * replacements are process-wide state, and an empty function means none is set. Local dates go
 * through the C library, so they follow the process time zone.
 */
#include "game/util/TimeUtil.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace Foundation {

namespace {

using namespace std::chrono;

// A function-local static is built on first use, so a source can be set even while other files'
// globals are still being initialised.
std::function<int32_t()>& ServerSource() {
    static std::function<int32_t()> source;
    return source;
}

std::function<system_clock::time_point()>& DeviceClock() {
    static std::function<system_clock::time_point()> clock;
    return clock;
}

std::tm LocalTm(int64_t t) {
    std::time_t tt = static_cast<std::time_t>(t);
    std::tm local{};
    localtime_r(&tt, &local);
    return local;
}

// The local calendar date of a Unix time.
year_month_day LocalDate(int64_t t) {
    std::tm local = LocalTm(t);
    return year_month_day{year{local.tm_year + 1900}, month{static_cast<unsigned>(local.tm_mon + 1)},
                          day{static_cast<unsigned>(local.tm_mday)}};
}

int64_t Now() {
    return duration_cast<seconds>(TimeUtil::DeviceNow().time_since_epoch()).count();
}

// The width is a minimum, so 125 and 0 give "125:00". Two 64-bit numbers of up to 20 characters,
// the colon and the terminator fit in the buffer.
std::string TwoDigits(int64_t a, int64_t b) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%02lld:%02lld", static_cast<long long>(a),
                  static_cast<long long>(b));
    return buffer;
}

} // namespace

std::chrono::system_clock::time_point TimeUtil::DeviceNow() {
    if (auto& clock = DeviceClock())
        return clock();
    return system_clock::now();
}

void TimeUtil::SetDeviceClock(std::function<std::chrono::system_clock::time_point()> clock) {
    DeviceClock() = std::move(clock);
}

int32_t TimeUtil::GetCurrentUnixTimeStamp() {
    return static_cast<int32_t>(Now());
}

double TimeUtil::GetCurrentUnixTimeStampMil() {
    return duration<double, std::milli>(DeviceNow().time_since_epoch()).count();
}

std::string TimeUtil::GetCurrentUnixTimeStampStr() {
    // Rounds where GetCurrentUnixTimeStamp cuts off: at 1000.6 seconds this gives "1001", the
    // other 1000.
    return std::to_string(static_cast<int64_t>(std::llround(GetCurrentUnixTimeStampMil() / 1000.0)));
}

int32_t TimeUtil::GetServerTimestamp() {
    if (auto& source = ServerSource())
        return source();
    return GetCurrentUnixTimeStamp();
}

void TimeUtil::SetServerTimestampSource(std::function<int32_t()> source) {
    ServerSource() = std::move(source);
}

bool TimeUtil::HasServerTimestampSource() {
    return static_cast<bool>(ServerSource());
}

LocalDateTime TimeUtil::UnixTimeStampToDateTime(int64_t t) {
    // The zone's offset at that very moment (daylight saving included).
    std::tm local = LocalTm(t);
    // tm_gmtoff is seconds east of UTC: at UTC+8, time 0 gains 28800 and reads 08:00 on 1 January
    // 1970.
    return LocalDateTime{seconds{t + local.tm_gmtoff}};
}

UtcDateTime TimeUtil::UnixTimeStampToDateTimeUTC(int64_t t) {
    return UtcDateTime{seconds{t}};
}

int32_t TimeUtil::ConverToUnixTimestamp(LocalDateTime date) {
    // Flooring, unlike truncation, keeps the time of day non-negative for dates before 1970.
    auto days = floor<std::chrono::days>(date);
    year_month_day ymd{days};
    hh_mm_ss<seconds> clock{date - days};
    std::tm local{};
    local.tm_year = static_cast<int>(ymd.year()) - 1900;
    local.tm_mon = static_cast<int>(static_cast<unsigned>(ymd.month())) - 1;
    local.tm_mday = static_cast<int>(static_cast<unsigned>(ymd.day()));
    local.tm_hour = static_cast<int>(clock.hours().count());
    local.tm_min = static_cast<int>(clock.minutes().count());
    local.tm_sec = static_cast<int>(clock.seconds().count());
    local.tm_isdst = -1; // let the zone rules decide whether daylight saving applies
    return static_cast<int32_t>(std::mktime(&local));
}

int32_t TimeUtil::ConverToUnixTimestamp(UtcDateTime date) {
    return static_cast<int32_t>(date.time_since_epoch().count());
}

int TimeUtil::GetCurrentWeekOfYear() {
    return GetCurrentWeekOfYear(Now());
}

int TimeUtil::GetCurrentWeekOfYear(int64_t time) {
    std::tm local = LocalTm(time);
    // Weekday of 1 January (Sunday 0), from today's weekday and day of the year.
    int jan1Weekday = ((local.tm_wday - local.tm_yday) % 7 + 7) % 7;
    // With 1 January on a Monday (1), Saturday the 6th gives (5 + 1) / 7 + 1 = 1 and Sunday the
    // 7th gives (6 + 1) / 7 + 1 = 2.
    return (local.tm_yday + jan1Weekday) / 7 + 1;
}

bool TimeUtil::IsSameDay(int64_t t1, int64_t t2) {
    std::tm a = LocalTm(t1);
    std::tm b = LocalTm(t2);
    // The day of the year repeats annually, so the year must match too.
    return a.tm_year == b.tm_year && a.tm_yday == b.tm_yday;
}

bool TimeUtil::IsLater(int64_t t1, int64_t t2) {
    return sys_days{LocalDate(t1)} > sys_days{LocalDate(t2)};
}

bool TimeUtil::IsSameWeek(int64_t t1, int64_t t2) {
    auto weekStart = [](int64_t t) {
        // Weeks therefore turn over at Sunday 08:00 UTC whatever the device zone; Sunday 07:59
        // still counts as Saturday.
        sys_days day = floor<days>(sys_seconds{seconds{t}} - hours{8});
        unsigned weekday = year_month_weekday{day}.weekday().c_encoding(); // Sunday 0
        return day - days{weekday};
    };
    return weekStart(t1) == weekStart(t2);
}

int TimeUtil::CalculateDays(LocalDateTime end, LocalDateTime start) {
    // Counts date changes, not 24-hour spans: 23:00 to 01:00 the next morning is 1.
    return static_cast<int>((floor<days>(end) - floor<days>(start)).count());
}

std::string TimeUtil::TimeFormatInMinSec(float timeLeft) {
    // The fraction is dropped, so 59.9 shows "00:59"; NaN fails the comparison and shows as zero.
    int64_t total = timeLeft > 0.0f ? static_cast<int64_t>(timeLeft) : 0;
    return TwoDigits(total / 60, total % 60);
}

std::string TimeUtil::TimeFormatInHrsMinSec(int64_t seconds) {
    if (seconds < 0)
        seconds = 0;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return buffer;
}

std::string TimeUtil::TimeFormatInHrsMin(int64_t seconds) {
    if (seconds < 0)
        seconds = 0;
    // Leftover seconds are dropped: 3725 gives "01:02".
    return TwoDigits(seconds / 3600, seconds / 60 % 60);
}

int TimeUtil::SecondsToTomorrow() {
    return SecondsToTomorrow(Now());
}

int TimeUtil::SecondsToTomorrow(int64_t now) {
    std::tm midnight = LocalTm(now);
    midnight.tm_mday += 1; // mktime carries into the next month and year
    midnight.tm_hour = 0;
    midnight.tm_min = 0;
    midnight.tm_sec = 0;
    // The copied flag describes `now`; if the clocks change before midnight, keeping it would
    // shift the result by an hour.
    midnight.tm_isdst = -1;
    return static_cast<int>(static_cast<int64_t>(std::mktime(&midnight)) - now);
}

} // namespace Foundation
