#include "engine/prefs/Settings.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <sodium.h>

#include "engine/core/Application.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/Quarantine.h"
#include "engine/log/Log.h"

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kApiBaseUrl = "apiBaseUrl";
constexpr const char* kStoreKey = "storeKey";
constexpr const char* kTestDevices = "testDevices";
constexpr const char* kTestMode = "testMode";
constexpr size_t kKeyBytes = 32;

struct State {
    bool loaded = false;
    std::string dir;
    Json doc = Json::object();
    std::string apiBaseUrl = Settings::DefaultApiBaseUrl;
    std::vector<std::string> testDevices;
    bool testMode = false;
    std::string key; // raw bytes
    std::optional<std::string> apiOverride;
    std::optional<bool> testModeOverride;
    bool keepFile = false; // a damaged file that could not be moved aside is never written over
};

State& S() {
    static State state;
    return state;
}

std::optional<std::string> DecodeKey(const std::string& hex) {
    std::string raw(kKeyBytes, '\0');
    size_t len = 0;
    if (sodium_hex2bin(reinterpret_cast<unsigned char*>(raw.data()), raw.size(), hex.data(), hex.size(),
                       nullptr, &len, nullptr) != 0 ||
        len != kKeyBytes)
        return std::nullopt;
    return raw;
}

std::string EncodeKey(const std::string& raw) {
    std::string hex(raw.size() * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), reinterpret_cast<const unsigned char*>(raw.data()), raw.size());
    hex.pop_back();
    return hex;
}

// Reads the members one by one so that one bad member keeps its default instead of losing the whole file.
void ApplyDocument(State& s) {
    const Json& d = s.doc;
    if (auto it = d.find(kApiBaseUrl); it != d.end()) {
        if (it->is_string() && !it->get<std::string>().empty())
            s.apiBaseUrl = it->get<std::string>();
        else
            Log::Warn(std::string("settings: ") + kApiBaseUrl + " is not a text; the default is used");
    }
    if (auto it = d.find(kTestDevices); it != d.end()) {
        if (it->is_array()) {
            for (const auto& id : *it)
                if (id.is_string())
                    s.testDevices.push_back(id.get<std::string>());
        } else {
            Log::Warn(std::string("settings: ") + kTestDevices + " is not a list; no test devices");
        }
    }
    if (auto it = d.find(kTestMode); it != d.end()) {
        if (it->is_boolean())
            s.testMode = it->get<bool>();
        else
            Log::Warn(std::string("settings: ") + kTestMode + " is not true or false; test mode is off");
    }
}

State& Loaded() {
    State& s = S();
    const std::string& dir = Application::persistentDataPath();
    if (s.loaded && s.dir == dir)
        return s;
    auto apiOverride = s.apiOverride;
    auto testOverride = s.testModeOverride;
    s = State{};
    s.apiOverride = apiOverride;
    s.testModeOverride = testOverride;
    s.loaded = true;
    s.dir = dir;

    const std::string path = Settings::FilePath();
    auto file = AtomicFile::Read(path);
    if (file.status != AtomicFile::ReadStatus::Missing) {
        Json doc = file.ok() ? Json::parse(file.text, nullptr, false) : Json();
        if (doc.is_object())
            s.doc = std::move(doc);
        else if (Quarantine::MoveAside(path, "the settings file").empty())
            s.keepFile = true;
    }
    ApplyDocument(s);
    return s;
}

bool SaveState(State& s) {
    if (s.keepFile) {
        Log::Error("settings: " + Settings::FilePath() +
                   " is damaged and could not be moved aside; not saved");
        return false;
    }
    return AtomicFile::Write(Settings::FilePath(), s.doc.dump(2) + "\n", 0600);
}

} // namespace

std::string Settings::FilePath() {
    return Application::persistentDataPath() + "/" + FileName;
}

std::string Settings::apiBaseUrl() {
    State& s = Loaded();
    return s.apiOverride ? *s.apiOverride : s.apiBaseUrl;
}

const std::vector<std::string>& Settings::testDevices() {
    return Loaded().testDevices;
}

bool Settings::testMode() {
    State& s = Loaded();
    return s.testModeOverride ? *s.testModeOverride : s.testMode;
}

void Settings::SetApiBaseUrl(const std::string& url) {
    State& s = Loaded();
    s.apiBaseUrl = url;
    s.doc[kApiBaseUrl] = url;
}

void Settings::SetTestDevices(const std::vector<std::string>& ids) {
    State& s = Loaded();
    s.testDevices = ids;
    s.doc[kTestDevices] = ids;
}

void Settings::SetTestMode(bool on) {
    State& s = Loaded();
    s.testMode = on;
    s.doc[kTestMode] = on;
}

void Settings::OverrideApiBaseUrl(const std::string& url) {
    S().apiOverride = url;
}
void Settings::OverrideTestMode(bool on) {
    S().testModeOverride = on;
}

std::string Settings::storeKey() {
    State& s = Loaded();
    if (!s.key.empty())
        return s.key;
    if (sodium_init() < 0) {
        Log::Error("settings: the crypto library could not start; the encrypted store is not used");
        return {};
    }
    if (auto it = s.doc.find(kStoreKey); it != s.doc.end()) {
        std::optional<std::string> raw;
        if (it->is_string())
            raw = DecodeKey(it->get<std::string>());
        if (raw) {
            s.key = *raw;
            return s.key;
        }
        // Keep the unusable key in the moved-aside copy: it may still open an existing store.
        Log::Error(std::string("settings: ") + kStoreKey +
                   " is not 64 hexadecimal digits; a new key is made");
        if (Quarantine::MoveAside(FilePath(), "the settings file").empty())
            s.keepFile = true;
    }
    std::string raw(kKeyBytes, '\0');
    randombytes_buf(raw.data(), raw.size());
    s.doc[kStoreKey] = EncodeKey(raw);
    if (!SaveState(s)) {
        // A key that is not on disk would lock the store's next file away for good.
        s.doc.erase(kStoreKey);
        return {};
    }
    s.key = raw;
    return s.key;
}

bool Settings::Save() {
    return SaveState(Loaded());
}

void Settings::Reload() {
    S() = State{};
}

} // namespace engine
