#include "engine/prefs/StoreKey.h"

#include <cctype>
#include <nlohmann/json.hpp>
#include <optional>
#include <sodium.h>

#include "engine/core/Application.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/Quarantine.h"
#include "engine/log/Log.h"

namespace engine {

namespace {

constexpr size_t kKeyBytes = 32;
constexpr size_t kMaxKeyFileBytes = 4096;

struct State {
    bool loaded = false;
    std::string dir;
    std::string key; // raw bytes; empty: none could be kept
};

State& S() {
    static State state;
    return state;
}

std::optional<std::string> DecodeKey(std::string hex) {
    while (!hex.empty() && std::isspace(static_cast<unsigned char>(hex.back())))
        hex.pop_back();
    std::string raw(kKeyBytes, '\0');
    size_t len = 0;
    if (hex.size() != kKeyBytes * 2 ||
        sodium_hex2bin(reinterpret_cast<unsigned char*>(raw.data()), raw.size(), hex.data(), hex.size(),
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

// The "storeKey" of an earlier version's settings text. A text that no longer parses (a hand edit's typo)
// still gives up its key.
std::optional<std::string> KeyInSettings(const std::string& text) {
    auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_object()) {
        auto it = doc.find("storeKey");
        if (it != doc.end() && it->is_string())
            return DecodeKey(it->get<std::string>());
        return std::nullopt;
    }
    // "storeKey" : "<64 hexadecimal digits>"
    for (size_t at = text.find("\"storeKey\""); at != std::string::npos;
         at = text.find("\"storeKey\"", at + 1)) {
        size_t i = at + 10;
        auto skipSpace = [&] {
            while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
                ++i;
        };
        skipSpace();
        if (i >= text.size() || text[i] != ':')
            continue;
        ++i;
        skipSpace();
        if (i + kKeyBytes * 2 + 2 > text.size() || text[i] != '"' || text[i + kKeyBytes * 2 + 1] != '"')
            continue;
        if (auto raw = DecodeKey(text.substr(i + 1, kKeyBytes * 2)))
            return raw;
    }
    return std::nullopt;
}

bool WriteKey(const std::string& raw) {
    return AtomicFile::Write(StoreKey::FilePath(), EncodeKey(raw) + "\n", 0600);
}

State& Loaded() {
    State& s = S();
    const std::string& dir = Application::persistentDataPath();
    if (s.loaded && s.dir == dir)
        return s;
    s = State{};
    s.loaded = true;
    s.dir = dir;
    if (sodium_init() < 0) {
        Log::ErrorAlways("the crypto library could not start; the encrypted store is kept in memory only");
        return s;
    }
    const std::string path = StoreKey::FilePath();
    auto file = AtomicFile::Read(path, kMaxKeyFileBytes);
    if (file.status == AtomicFile::ReadStatus::Unreadable)
        return s; // reported by the read; a key that is there must not be replaced
    if (file.ok()) {
        if (auto raw = DecodeKey(file.text)) {
            s.key = *raw;
            return s;
        }
        Quarantine::MoveAside(path, "the encrypted store's key");
    }
    // No key file yet: an earlier version's settings file may hold the key.
    auto settings = AtomicFile::Read(dir + "/settings.json");
    if (settings.status == AtomicFile::ReadStatus::Unreadable)
        return s; // it may hold the key: no new one until it can be read
    if (settings.ok())
        if (auto raw = KeyInSettings(settings.text)) {
            if (WriteKey(*raw))
                s.key = *raw;
            return s;
        }
    std::string raw(kKeyBytes, '\0');
    randombytes_buf(raw.data(), raw.size());
    // A key that is not on disk would lock the store's next file away for good.
    if (WriteKey(raw))
        s.key = raw;
    return s;
}

} // namespace

std::string StoreKey::FilePath() {
    return Application::persistentDataPath() + "/" + FileName;
}

std::string StoreKey::Get() {
    return Loaded().key;
}

bool StoreKey::Adopt(const std::string& settingsText) {
    auto raw = KeyInSettings(settingsText);
    if (!raw || sodium_init() < 0)
        return false;
    const std::string path = FilePath();
    if (AtomicFile::Exists(path)) {
        auto file = AtomicFile::Read(path, kMaxKeyFileBytes);
        return file.ok() && DecodeKey(file.text) == raw;
    }
    if (!WriteKey(*raw))
        return false;
    State& s = S();
    s = State{};
    return true;
}

void StoreKey::Reload() {
    S() = State{};
}

} // namespace engine
