/*
 * Turns integer lists and points in time into text and back, without keeping any state. The two
 * readers treat bad text differently: SplitInts drops the bad part and goes on, while ParseTime
 * rejects the whole text. ServerNow stands apart and picks the clock that gives the current time.
 */
#include "game/player/PrefEncoding.h"

#include <charconv>
#include <cstdio>
#include <ctime>

#include "engine/log/Log.h"
#include "game/util/TimeUtil.h"

namespace PrefEncoding {

std::string JoinInts(const std::vector<int>& numbers) {
    std::string text;
    for (size_t i = 0; i < numbers.size(); ++i) {
        if (i)
            text += ',';
        text += std::to_string(numbers[i]);
    }
    return text;
}

std::vector<int> SplitInts(const std::string& text) {
    std::vector<int> numbers;
    if (text.empty())
        return numbers;
    size_t start = 0;
    // The test is <= so that an empty part after a trailing comma is still visited: for "3," the
    // second pass starts at 2, equal to the size, and that part is logged and skipped.
    while (start <= text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string::npos)
            end = text.size();
        const char* first = text.data() + start;
        const char* last = text.data() + end;
        int value = 0;
        auto [ptr, ec] = std::from_chars(first, last, value);
        // Overflow shows up in ec; ptr must also reach the end of the part, or "12a" would count
        // as 12.
        if (ec == std::errc() && ptr == last)
            numbers.push_back(value);
        else
            engine::Log::Warn("integer list \"" + text + "\": part \"" + std::string(first, last) +
                              "\" is not a whole number and is skipped");
        start = end + 1;
    }
    return numbers;
}

std::string FormatTime(TimePoint time) {
    using namespace std::chrono;
    const auto ns = duration_cast<nanoseconds>(time.time_since_epoch()).count();
    long long secs = ns / 1'000'000'000;
    long long frac = ns % 1'000'000'000;
    // Division truncates toward zero, so a time before 1970 can leave a negative remainder:
    // -500,000,000 ns gives second 0 and that remainder, corrected here to second -1 and fraction
    // 500,000,000.
    if (frac < 0) {
        frac += 1'000'000'000;
        --secs;
    }
    std::time_t t = static_cast<std::time_t>(secs);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%09lldZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, frac);
    return buf;
}

std::optional<TimePoint> ParseTime(const std::string& text) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, used = 0;
    char fracText[16] = {};
    // %n is not counted among the 7 conversions. It stays 0 unless the closing Z matched, and
    // comparing it with the size refuses trailing text.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d.%9[0-9]Z%n", &year, &month, &day, &hour, &minute,
                    &second, fracText, &used) != 7 ||
        used != static_cast<int>(text.size()) || std::char_traits<char>::length(fracText) != 9)
        return std::nullopt;
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60)
        return std::nullopt;
    std::tm utc{};
    utc.tm_year = year - 1900;
    utc.tm_mon = month - 1;
    utc.tm_mday = day;
    utc.tm_hour = hour;
    utc.tm_min = minute;
    utc.tm_sec = second;
    // timegm reads the fields as UTC, matching gmtime_r in FormatTime; mktime would shift them by
    // the local time zone.
    const std::time_t secs = timegm(&utc);
    long long frac = 0;
    std::from_chars(fracText, fracText + 9, frac);
    using namespace std::chrono;
    return TimePoint(duration_cast<TimePoint::duration>(seconds(secs) + nanoseconds(frac)));
}

TimePoint ServerNow() {
    // The synchronised server time once there is one, so a changed device clock cannot fool stored dates.
    if (Foundation::TimeUtil::HasServerTimestampSource())
        return TimePoint{std::chrono::seconds{Foundation::TimeUtil::GetServerTimestamp()}};
    return Foundation::TimeUtil::DeviceNow();
}

} // namespace PrefEncoding
