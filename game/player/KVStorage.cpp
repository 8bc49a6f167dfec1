/*
 * Puts typed reads and writes over engine::EncryptedStore, which does the storing under a string
 * key. Ints, floats and strings pass straight through; booleans travel as 1 or 0, and int lists
 * and times as text made and read back by PrefEncoding. An empty list or an absent time is stored
 * as no key at all. The setters do not flush, so a caller that needs its values kept at once calls
 * Flush after them.
 */
#include "game/player/KVStorage.h"

#include "engine/prefs/EncryptedStore.h"
#include "game/player/PrefEncoding.h"

using engine::EncryptedStore;

bool KVStorage::HasKey(const std::string& key) {
    return EncryptedStore::HasKey(key);
}
void KVStorage::DeleteKey(const std::string& key) {
    EncryptedStore::DeleteKey(key);
}
void KVStorage::DeleteAll() {
    EncryptedStore::DeleteAll();
}

int KVStorage::GetInt(const std::string& key, int defaultValue) {
    return EncryptedStore::GetInt(key, defaultValue);
}
int KVStorage::GetInt(const std::string& key) {
    return EncryptedStore::GetInt(key, 0);
}
float KVStorage::GetFloat(const std::string& key) {
    return EncryptedStore::GetFloat(key, 0.0f);
}
float KVStorage::GetFloat(const std::string& key, float defaultValue) {
    return EncryptedStore::GetFloat(key, defaultValue);
}
std::string KVStorage::GetString(const std::string& key, const std::string& defaultValue) {
    return EncryptedStore::GetString(key, defaultValue);
}
void KVStorage::SetInt(const std::string& key, int value) {
    EncryptedStore::SetInt(key, value);
}
void KVStorage::SetFloat(const std::string& key, float value) {
    EncryptedStore::SetFloat(key, value);
}
void KVStorage::SetString(const std::string& key, const std::string& value) {
    EncryptedStore::SetString(key, value);
}

// A missing key counts as 0: adding 5 twice to a new key stores 5, then 10.
void KVStorage::AddInt(const std::string& key, int value) {
    SetInt(key, HasKey(key) ? GetInt(key, 0) + value : value);
}

// Reads true for exactly 1; a stored 2 gives false.
bool KVStorage::GetBool(const std::string& key, bool defaultValue) {
    return GetInt(key, defaultValue ? 1 : 0) == 1;
}
void KVStorage::SetBool(const std::string& key, bool value) {
    SetInt(key, value ? 1 : 0);
}

// An absent key gives nullopt, which is also how a list saved empty comes back.
std::optional<std::vector<int>> KVStorage::GetIntList(const std::string& key) {
    if (!HasKey(key))
        return std::nullopt;
    return PrefEncoding::SplitInts(GetString(key, ""));
}

void KVStorage::SetIntList(const std::string& key, const std::vector<int>& numbers) {
    if (numbers.empty())
        DeleteKey(key);
    else
        SetString(key, PrefEncoding::JoinInts(numbers));
}

// A missing key and text that ParseTime rejects are treated alike: both give the default, or
// ServerNow() when no default was passed.
KVStorage::DateTime KVStorage::GetDateTime(const std::string& key, std::optional<DateTime> defaultValue) {
    if (HasKey(key))
        if (auto time = PrefEncoding::ParseTime(GetString(key, "")))
            return *time;
    return defaultValue ? *defaultValue : PrefEncoding::ServerNow();
}

void KVStorage::SetDateTime(const std::string& key, std::optional<DateTime> value) {
    if (value)
        SetString(key, PrefEncoding::FormatTime(*value));
    else
        DeleteKey(key);
}

void KVStorage::Flush() {
    EncryptedStore::Flush();
}
