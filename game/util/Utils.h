#pragma once
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/anim/AnimatorStateInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "game/util/ValueFormatType.h"

namespace engine {
class Camera;
}

// Value formatting, curve points and small screen helpers shared across the game.
class Utils {
public:
    // A float as the game shows it, per ValueFormatType; numbers in general format with at most
    // 7 significant digits (0.25 Percentage -> "25%", 1.5 NegativeSecond -> "-1.5s").
    static std::string FormatByType(float value, ValueFormatType type);

    // General numeric format: fixed or scientific, whichever is shorter for the digits kept, no trailing
    // zeros ("25", "1.5", "1E+07"); negative zero shows as "0"; "NaN", "Infinity", "-Infinity".
    static std::string FormatGeneral(double value, int significantDigits = 7);

    // Thousands separators, no decimals: 1234567 -> "1,234,567".
    static std::string FormatNumberWithComma(int64_t num);
    // ASCII letters compared without case (product ids, enumeration names, "true"/"false").
    static bool EqualsIgnoreCase(std::string_view a, std::string_view b);

    // The local date of a Unix time, "yyyy-MM-dd".
    static std::string Unix2Time(int64_t stamp);
    // Current Unix seconds, rounded, as decimal text.
    static std::string GetTimeStamp();
    // Current Unix time in (fractional) milliseconds.
    static double GetTimeStampMillisecond();

    // A point of the quadratic curve through p0, p1 (control) and p2; the name is historical.
    template <typename V> static V CalculateCubicBezierPoint(float t, const V& p0, const V& p1, const V& p2) {
        float u = 1.0f - t;
        return p0 * (u * u) + p1 * (2.0f * u * t) + p2 * (t * t);
    }

    // segmentNum points of that curve at t = i / segmentNum for i = 1..segmentNum: the start point is left
    // out and the last point is the end point. No points for a segment count below 1.
    template <typename V>
    static std::vector<V> GetBeizerList(const V& startPoint, const V& controlPoint, const V& endPoint,
                                        int segmentNum) {
        std::vector<V> points;
        if (segmentNum < 1)
            return points;
        points.reserve(static_cast<size_t>(segmentNum));
        for (int i = 1; i <= segmentNum; ++i) {
            float t = static_cast<float>(i) / static_cast<float>(segmentNum);
            points.push_back(CalculateCubicBezierPoint(t, startPoint, controlPoint, endPoint));
        }
        return points;
    }

    // Screen width / height (0 for an empty screen).
    static float GetAspectRatio(float width, float height);
    // The same for the current screen.
    static float GetAspectRatio();
    // The canvas match value: 1 (match height) when width / height is 0.7 or more, else 0 (match width).
    static float GetMatchWidthOrHeight(float width, float height);
    // The same for the current screen.
    static float GetMatchWidthOrHeight();

    // Error text when the view runs parallel to the ground, so no ground point lies under the screen.
    static constexpr const char* kParallelCameraError = "相机的forward的Y轴不能为0,此时会和世界平行!";

    // The point at y = height under the screen point `source` (pixels from the bottom left). An
    // orthographic camera takes the point on its own plane and slides it along its forward axis down (or
    // up) to that height; a perspective camera follows its ray through the point. Throws
    // std::invalid_argument with kParallelCameraError when the view direction never reaches that height.
    // Returns true; false (pos untouched) only for a perspective ray that meets that height behind the
    // camera.
    static bool GetPoint(const engine::Camera& camera, engine::Vector3 source, float height,
                         engine::Vector3& pos);

    // A routine that waits `time` seconds of game time (it does not pass while the game is paused) and
    // then runs `action`. Start it on the behaviour that owns the task, so destroying that object
    // cancels it: `behaviour->StartCoroutine(Utils::FuncDelayRun(action, 2))`.
    static engine::Routine FuncDelayRun(std::function<void()> action, float time);

    // Whether the animator state is any of these (short names or full paths), or carries any of these tags.
    static bool IsNames(const engine::AnimatorStateInfo& info, const std::vector<std::string>& names);
    static bool IsTags(const engine::AnimatorStateInfo& info, const std::vector<std::string>& tags);

    // The object's component of type T, added when it has none; null for a missing object.
    template <typename T> static T* GetOrAddComponent(engine::GameObject* obj) {
        if (!obj)
            return nullptr;
        if (T* existing = obj->GetComponent<T>())
            return existing;
        return obj->AddComponent<T>();
    }

    // One debug-log line with the text of every item, each followed by one space.
    template <typename... Items> static void Log(const Items&... content) {
        std::string line;
        ((line += ToText(content), line += ' '), ...);
        WriteLog(line);
    }

private:
    static void WriteLog(const std::string& line);

    static std::string ToText(std::string_view text) { return std::string(text); }
    static std::string ToText(const char* text) { return text ? text : ""; }
    static std::string ToText(bool flag) { return flag ? "True" : "False"; }
    static std::string ToText(char c) { return std::string(1, c); }
    template <typename T> static std::string ToText(const T& item) {
        if constexpr (std::is_floating_point_v<T>) {
            return FormatGeneral(static_cast<double>(item), std::is_same_v<T, float> ? 7 : 15);
        } else if constexpr (std::is_integral_v<T>) {
            return std::to_string(item);
        } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            return std::string(std::string_view(item));
        } else {
            std::ostringstream out;
            out << item;
            return out.str();
        }
    }
};
