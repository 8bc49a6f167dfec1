#pragma once
#include <map>
#include <optional>
#include <string>

// The remote switches the host hands over as one JSON object. Missing, empty or unreadable switches fall
// back to their defaults, so a host without remote configuration changes nothing.
class ConfigController {
public:
    static constexpr int DEFAULT_VERIFY_IAP = 0;
    static constexpr int DEFAULT_INTERSTIAL_INTERVAL = 60; // seconds between interstitials
    static constexpr int DEFAULT_INTERSTIAL_INTERVAL_ENABLE = 1;

    // Member `key` of the switches the app-wide bridge holds now (GetConfigString(false)); none if the
    // text is empty or not a JSON object, or the member is missing.
    static std::optional<std::string> GetTrigger(const std::string& key);
    // The switches the app-wide bridge holds now.
    static ConfigController Current();

    // Switches from a JSON object text; anything else gives no switches at all.
    explicit ConfigController(const std::string& configJson);

    // A member's text: a string member as it stands, any other value as compact JSON.
    std::optional<std::string> Trigger(const std::string& key) const;

    // "verify_iap": passed on to the store with every purchase.
    int VerifyIap() const;
    // "is_debug_mode", "is_bigbrick", "is_automove": on when above 0.
    bool IsDebugMode() const;
    bool IsBigBrick() const;
    bool IsAutoMove() const;
    // "interstial": {"interval": seconds, "interval_enable": 1 or 0}.
    int InterstialInterval() const;
    int InterstialIntervalEnable() const;

    // Whether the text held a JSON object (an empty object counts).
    bool IsValid() const { return valid_; }

private:
    int IntOr(const std::string& key, int fallback) const;
    int InterstialOr(const std::string& member, int fallback) const;

    std::map<std::string, std::string> members_;
    bool valid_ = false;
};
