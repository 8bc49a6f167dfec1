#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <vector>

// The game's wrapper over the engine preferences, adding the bool, integer-list and date encodings.
class CPlayerPrefs {
public:
    using DateTime = std::chrono::system_clock::time_point;

    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    static int GetInt(const std::string& key, int defaultValue);
    static float GetFloat(const std::string& key, float defaultValue);
    static std::string GetString(const std::string& key, const std::string& defaultValue);
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    // The stored value plus `value`, or `value` when the key is absent.
    static void AddInt(const std::string& key, int value);

    // Stored as 1 or 0; only a stored 1 reads as true.
    static bool GetBool(const std::string& key, bool defaultValue);
    static void SetBool(const std::string& key, bool value);

    // Decimal numbers joined with ','. Nothing when the key is missing; an empty list removes the key.
    static std::optional<std::vector<int>> GetIntList(const std::string& key);
    static void SetIntList(const std::string& key, const std::vector<int>& numbers);

    // The stored time when present and readable, else `defaultValue` when given, else the server time.
    static DateTime GetDateTime(const std::string& key, std::optional<DateTime> defaultValue = std::nullopt);
    // No value removes the key.
    static void SetDateTime(const std::string& key, std::optional<DateTime> value);

    // Writes the preferences out now.
    static void Save();
};
