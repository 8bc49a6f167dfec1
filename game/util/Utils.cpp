#include "game/util/Utils.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "engine/log/Log.h"

std::string Utils::FormatGeneral(double value, int significantDigits) {
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0.0)
        value = 0.0; // drops the sign of -0: "-0%" is not a value a player should see
    if (significantDigits < 1)
        significantDigits = 1;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*G", significantDigits, value);
    std::string text = buffer;
    if (text == "-0")
        text = "0"; // a tiny negative number that rounds away entirely
    return text;
}

std::string Utils::FormatByType(float value, ValueFormatType type) {
    switch (type) {
    case ValueFormatType::None:
        return FormatGeneral(value);
    case ValueFormatType::Percentage:
        return FormatGeneral(value * 100.0f) + "%";
    case ValueFormatType::Second:
        return FormatGeneral(value) + "s";
    case ValueFormatType::NegativeNone:
        return FormatGeneral(-value);
    case ValueFormatType::NegativePercentage:
        return FormatGeneral(value * -100.0f) + "%";
    case ValueFormatType::NegativeSecond:
        return FormatGeneral(-value) + "s";
    }
    return FormatGeneral(value); // a value outside the enumeration, e.g. from a table, shows plainly
}

std::string Utils::FormatNumberWithComma(int64_t num) {
    // Unsigned, so the most negative number has a magnitude too.
    uint64_t magnitude = num < 0 ? 0 - static_cast<uint64_t>(num) : static_cast<uint64_t>(num);
    std::string digits = std::to_string(magnitude);
    std::string text;
    text.reserve(digits.size() + digits.size() / 3 + 1);
    if (num < 0)
        text += '-';
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            text += ',';
        text += digits[i];
    }
    return text;
}

std::string Utils::Unix2Time(int64_t stamp) {
    // The zone's offset at the stamp itself, so dates across daylight-saving and historical offset
    // changes come out as the player's calendar shows them.
    std::time_t t = static_cast<std::time_t>(stamp);
    std::tm local{};
    if (!localtime_r(&t, &local))
        return {};
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday);
    return buffer;
}

std::string Utils::GetTimeStamp() {
    double seconds = GetTimeStampMillisecond() / 1000.0;
    return std::to_string(static_cast<int64_t>(std::llround(seconds)));
}

double Utils::GetTimeStampMillisecond() {
    using namespace std::chrono;
    return duration<double, std::milli>(system_clock::now().time_since_epoch()).count();
}

float Utils::GetAspectRatio(float width, float height) {
    return height > 0.0f ? width / height : 0.0f;
}

float Utils::GetMatchWidthOrHeight(float width, float height) {
    return GetAspectRatio(width, height) >= 0.7f ? 1.0f : 0.0f;
}

void Utils::WriteLog(const std::string& line) {
    engine::Log::Debug(line);
}
