#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <vector>

// Text encodings shared by the two preference wrappers (CPlayerPrefs and KVStorage).
namespace PrefEncoding {

using TimePoint = std::chrono::system_clock::time_point;

// "3,1,4"; an empty list is an empty text.
std::string JoinInts(const std::vector<int>& numbers);
// Splits at ',' and parses each part; a part that is not a whole number is skipped (and logged).
std::vector<int> SplitInts(const std::string& text);

// UTC with every digit of the clock, "2024-05-01T12:34:56.123456789Z", so a stored time reads back exactly.
std::string FormatTime(TimePoint time);
// Nothing when the text is not such a time.
std::optional<TimePoint> ParseTime(const std::string& text);

// The fallback time of a missing stored date: the trusted current time. The server clock is not part of the
// game yet, so the device clock stands in for it here, in this one place.
TimePoint ServerNow();

} // namespace PrefEncoding
