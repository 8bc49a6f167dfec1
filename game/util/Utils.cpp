#include "game/util/Utils.h"

#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <stdexcept>

#include "engine/core/Screen.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "game/util/TimeUtil.h"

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
    // Scaled in double: the float product of a table's 0.0636 and 100 reads "6.360001".
    const double percent = static_cast<double>(value) * 100.0;
    switch (type) {
    case ValueFormatType::None:
        return FormatGeneral(value);
    case ValueFormatType::Percentage:
        return FormatGeneral(percent) + "%";
    case ValueFormatType::Second:
        return FormatGeneral(value) + "s";
    case ValueFormatType::NegativeNone:
        return FormatGeneral(-value);
    case ValueFormatType::NegativePercentage:
        return FormatGeneral(-percent) + "%";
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
    return duration<double, std::milli>(Foundation::TimeUtil::DeviceNow().time_since_epoch()).count();
}

float Utils::GetAspectRatio(float width, float height) {
    return height > 0.0f ? width / height : 0.0f;
}

float Utils::GetMatchWidthOrHeight(float width, float height) {
    return GetAspectRatio(width, height) >= 0.7f ? 1.0f : 0.0f;
}

float Utils::GetAspectRatio() {
    return GetAspectRatio(static_cast<float>(engine::Screen::width()),
                          static_cast<float>(engine::Screen::height()));
}

float Utils::GetMatchWidthOrHeight() {
    return GetMatchWidthOrHeight(static_cast<float>(engine::Screen::width()),
                                 static_cast<float>(engine::Screen::height()));
}

namespace {

// Directions this close to level would put the ground point absurdly far away (or at infinity).
constexpr float kLevelDirection = 1e-6f;

} // namespace

bool Utils::GetPoint(const engine::Camera& camera, engine::Vector3 source, float height,
                     engine::Vector3& pos) {
    using engine::Vector3;
    const engine::Transform* t = camera.transform();
    Vector3 viewport = camera.ScreenToViewportPoint(source);
    Vector3 p;
    Vector3 direction;
    if (camera.orthographic()) {
        float size = camera.orthographicSize();
        p = t->position() + t->up() * ((viewport.y - 0.5f) * 2.0f * size) +
            t->right() * (GetAspectRatio() * size * 2.0f * (viewport.x - 0.5f));
        direction = t->forward();
    } else {
        // Every screen point has its own ray; start where it leaves the camera.
        engine::Ray ray = camera.ViewportPointToRay(viewport);
        p = ray.origin;
        direction = ray.direction;
    }
    if (std::fabs(p.y - height) >= 0.0001f) {
        if (std::fabs(direction.y) < kLevelDirection)
            throw std::invalid_argument(kParallelCameraError);
        float along = -(p.y - height) / direction.y;
        // A perspective ray that climbs away from the ground (a tap on the sky) meets it only behind the
        // camera: there is no ground point under that screen point.
        if (!camera.orthographic() && along < 0)
            return false;
        p = p + direction * along;
    }
    pos = p;
    return true;
}

engine::Routine Utils::FuncDelayRun(std::function<void()> action, float time) {
    co_await engine::WaitForSeconds{time};
    if (action)
        action();
}

bool Utils::IsNames(const engine::AnimatorStateInfo& info, const std::vector<std::string>& names) {
    for (const std::string& name : names)
        if (info.IsName(name))
            return true;
    return false;
}

bool Utils::IsTags(const engine::AnimatorStateInfo& info, const std::vector<std::string>& tags) {
    for (const std::string& tag : tags)
        if (info.IsTag(tag))
            return true;
    return false;
}

void Utils::WriteLog(const std::string& line) {
    engine::Log::Debug(line);
}

bool Utils::EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
