#pragma once
#include <string>
#include <vector>

namespace engine {

// Deployment settings kept in "settings.json" in the data directory: the API server's base URL, the
// advertising ids of test devices and the test-mode switch. A missing file or member gives the default; a
// file that cannot be read is moved aside and the defaults are used. Values are read on first use and again
// whenever the data directory changes. Members this class does not know are kept when it saves.
class Settings {
public:
    static constexpr const char* FileName = "settings.json";
    static constexpr const char* DefaultApiBaseUrl = "http://localhost:8080";

    // The base URL (scheme and host, no trailing slash): a command-line override, else the file's, else the
    // default.
    static std::string apiBaseUrl();
    static const std::vector<std::string>& testDevices();
    static bool testMode();

    // Values written to the file by the next Save().
    static void SetApiBaseUrl(const std::string& url);
    static void SetTestDevices(const std::vector<std::string>& ids);
    static void SetTestMode(bool on);

    // Command-line overrides: they win over the file for this run and are never saved.
    static void OverrideApiBaseUrl(const std::string& url);
    static void OverrideTestMode(bool on);

    // Writes the file atomically with mode 0600 (it holds a key). False (logged) on failure.
    static bool Save();
    // Forgets everything read and every override; the next access reads the file again.
    static void Reload();

    static std::string FilePath();
};

} // namespace engine
