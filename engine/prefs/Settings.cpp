/*
 * Serves the settings from one process-wide State that is filled on demand. Getters, setters and
 * Save() go through Loaded(), which reads the file on first use and again when the data directory
 * differs from the one last read. The JSON document is what gets written, while typed fields
 * beside it answer the getters, so each setter updates both. Overrides sit outside the document
 * and therefore never reach the file.
 */
#include "engine/prefs/Settings.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/Application.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/Quarantine.h"
#include "engine/log/Log.h"
#include "engine/prefs/StoreKey.h"

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kApiBaseUrl = "apiBaseUrl";
constexpr const char* kStoreKey = "storeKey";
constexpr const char* kTestDevices = "testDevices";
constexpr const char* kTestMode = "testMode";

struct State {
    bool loaded = false;
    std::string dir;
    // Kept whole, in member order, so that saving writes back unknown members and ones whose value
    // was rejected.
    Json doc = Json::object();
    std::string apiBaseUrl = Settings::DefaultApiBaseUrl;
    std::vector<std::string> testDevices;
    bool testMode = false;
    std::optional<std::string> apiOverride;
    std::optional<bool> testModeOverride;
    bool keepFile = false; // a damaged file that could not be moved aside is never written over
};

State& S() {
    static State state;
    return state;
}

// Reads the members one by one so that one bad member keeps its default instead of losing the whole file.
void ApplyDocument(State& s) {
    const Json& d = s.doc;
    if (auto it = d.find(kApiBaseUrl); it != d.end()) {
        // An empty text is refused like a wrong type, so the default stays.
        if (it->is_string() && !it->get<std::string>().empty())
            s.apiBaseUrl = it->get<std::string>();
        else
            Log::Warn(std::string("settings: ") + kApiBaseUrl + " is not a text; the default is used");
    }
    if (auto it = d.find(kTestDevices); it != d.end()) {
        if (it->is_array()) {
            // Items that are not texts are skipped without a warning: ["a", 5, "b"] gives "a" and
            // "b". The document still holds the 5 until SetTestDevices replaces the list.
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

// Takes the State as an argument because Loaded() saves while it is still filling it. While
// keepFile is set, setters still work in memory but saving fails until the state is read afresh.
bool SaveState(State& s) {
    if (s.keepFile) {
        Log::Error("settings: " + Settings::FilePath() +
                   " is damaged and could not be moved aside; not saved");
        return false;
    }
    return AtomicFile::Write(Settings::FilePath(), s.doc.dump(2) + "\n", 0600);
}

State& Loaded() {
    State& s = S();
    const std::string& dir = Application::persistentDataPath();
    if (s.loaded && s.dir == dir)
        return s;
    // The reset below drops everything tied to the old directory, unsaved setter values included;
    // only the overrides are carried across.
    auto apiOverride = s.apiOverride;
    auto testOverride = s.testModeOverride;
    s = State{};
    s.apiOverride = apiOverride;
    s.testModeOverride = testOverride;
    s.loaded = true;
    s.dir = dir;

    const std::string path = Settings::FilePath();
    auto file = AtomicFile::Read(path);
    if (file.status == AtomicFile::ReadStatus::Unreadable) {
        s.keepFile = true; // reported by the read; not damage, so it is neither moved nor written over
    } else if (file.ok()) {
        // Earlier versions kept the encrypted store's key here; it moves to its own file first, so neither a
        // typo nor the file being moved aside can lose it.
        const bool keyMoved = StoreKey::Adopt(file.text);
        // With exceptions off, bad JSON gives a discarded value, which is not an object. It is
        // then moved aside, as is valid JSON of another kind, such as a list.
        Json doc = Json::parse(file.text, nullptr, false);
        if (doc.is_object()) {
            s.doc = std::move(doc);
            if (keyMoved && s.doc.erase(kStoreKey) > 0)
                SaveState(s);
        } else if (Quarantine::MoveAside(path, "the settings file").empty()) {
            s.keepFile = true;
        }
    }
    ApplyDocument(s);
    return s;
}

} // namespace

std::string Settings::FilePath() {
    return Application::persistentDataPath() + "/" + FileName;
}

std::string Settings::apiBaseUrl() {
    State& s = Loaded();
    return s.apiOverride ? *s.apiOverride : s.apiBaseUrl;
}

// The reference points into the shared state, so its contents change with SetTestDevices, Reload
// or a new data directory.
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

// Uses S() directly, so setting an override reads no file; a later load keeps it.
void Settings::OverrideApiBaseUrl(const std::string& url) {
    S().apiOverride = url;
}
void Settings::OverrideTestMode(bool on) {
    S().testModeOverride = on;
}

bool Settings::Save() {
    return SaveState(Loaded());
}

// Unsaved setter values are lost too, and keepFile is cleared.
void Settings::Reload() {
    S() = State{};
}

} // namespace engine
