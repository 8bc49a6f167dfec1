/*
 * Turns the host's JSON text into a flat map of member texts and reads typed switches from it,
 * with a default for whatever cannot be read. The constructor parses the outer object once; the
 * getters parse the member's text again through IntOr, or through InterstialOr for the nested
 * "interstial" object. Both end in AsInt, which settles the accepted spellings of a number.
 * Parsing runs without exceptions, so bad text ends in the fallback.
 */
#include "game/platform/ConfigController.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "game/app/Reg.h"

namespace {

using nlohmann::json;

// Switches arrive from remote tools that may write 1, 1.0, "1" or true for the same thing. Numbers
// beyond the integer range saturate, so a huge value still reads as "above 0".
std::optional<int> AsInt(const json& value) {
    constexpr int lo = std::numeric_limits<int>::min();
    constexpr int hi = std::numeric_limits<int>::max();
    if (value.is_boolean())
        return value.get<bool>() ? 1 : 0;
    // Must come before the signed test, which is also true for unsigned values: a number beyond
    // the int64 range would turn negative there and saturate at the wrong end.
    if (value.is_number_unsigned()) {
        auto n = value.get<uint64_t>();
        return n > static_cast<uint64_t>(hi) ? hi : static_cast<int>(n);
    }
    if (value.is_number_integer()) {
        auto n = value.get<int64_t>();
        return n < lo ? lo : n > hi ? hi : static_cast<int>(n);
    }
    if (value.is_number_float()) {
        double d = value.get<double>();
        // NaN fails both range comparisons below, and casting it to int is undefined.
        if (std::isnan(d))
            return std::nullopt;
        // The cast drops the fraction, so 0.9 becomes 0 and an "above 0" switch stays off.
        return d <= lo ? lo : d >= hi ? hi : static_cast<int>(d);
    }
    if (value.is_string()) {
        json parsed = json::parse(value.get<std::string>(), nullptr, false);
        // Only a number is passed on, never another string, so the recursion ends after one step.
        if (parsed.is_number())
            return AsInt(parsed);
    }
    return std::nullopt;
}

std::optional<int> TextAsInt(const std::string& text) {
    json parsed = json::parse(text, nullptr, false);
    if (parsed.is_discarded())
        return AsInt(json(text)); // a string member, stored without its quotes
    return AsInt(parsed);
}

} // namespace

std::optional<std::string> ConfigController::GetTrigger(const std::string& key) {
    return Current().Trigger(key);
}

ConfigController ConfigController::Current() {
    // Parsed afresh on each call; a caller that needs several switches from the same state should
    // keep the returned object.
    return ConfigController(Core::Reg::PlatformAPI().GetConfigString(false));
}

ConfigController::ConfigController(const std::string& configJson) {
    if (configJson.empty())
        return;
    json root = json::parse(configJson, nullptr, false);
    if (root.is_discarded() || !root.is_object())
        return;
    valid_ = true;
    // The number 60 and the string "60" are both kept as the text 60; an object is kept as its
    // JSON text for InterstialOr to parse.
    for (const auto& [key, value] : root.items())
        members_[key] = value.is_string() ? value.get<std::string>() : value.dump();
}

std::optional<std::string> ConfigController::Trigger(const std::string& key) const {
    auto it = members_.find(key);
    if (it == members_.end())
        return std::nullopt;
    return it->second;
}

int ConfigController::IntOr(const std::string& key, int fallback) const {
    auto text = Trigger(key);
    if (!text)
        return fallback;
    // The fallback also covers a member that is present but holds no number, such as "on".
    return TextAsInt(*text).value_or(fallback);
}

int ConfigController::InterstialOr(const std::string& member, int fallback) const {
    auto text = Trigger("interstial");
    if (!text)
        return fallback;
    // Accepts the member as a real object or as a string holding one, since both are stored as the
    // same text.
    json object = json::parse(*text, nullptr, false);
    if (object.is_discarded() || !object.is_object() || !object.contains(member))
        return fallback;
    return AsInt(object[member]).value_or(fallback);
}

int ConfigController::VerifyIap() const {
    return IntOr("verify_iap", DEFAULT_VERIFY_IAP);
}
bool ConfigController::IsDebugMode() const {
    return IntOr("is_debug_mode", 0) > 0;
}
bool ConfigController::IsBigBrick() const {
    return IntOr("is_bigbrick", 0) > 0;
}
bool ConfigController::IsAutoMove() const {
    return IntOr("is_automove", 0) > 0;
}
int ConfigController::InterstialInterval() const {
    return InterstialOr("interval", DEFAULT_INTERSTIAL_INTERVAL);
}
int ConfigController::InterstialIntervalEnable() const {
    return InterstialOr("interval_enable", DEFAULT_INTERSTIAL_INTERVAL_ENABLE);
}
