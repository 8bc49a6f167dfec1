/*
 * Passes plain values straight to the engine preferences and builds the richer kinds on top of
 * them: bools as integers, integer lists and times as text made by PrefEncoding. Absence carries
 * meaning, since an empty list or missing time is stored by deleting its key.
 */
#include "game/player/CPlayerPrefs.h"

#include "engine/prefs/PlayerPrefs.h"
#include "game/player/PrefEncoding.h"

using engine::PlayerPrefs;

bool CPlayerPrefs::HasKey(const std::string& key) {
    return PlayerPrefs::HasKey(key);
}
void CPlayerPrefs::DeleteKey(const std::string& key) {
    PlayerPrefs::DeleteKey(key);
}
void CPlayerPrefs::DeleteAll() {
    PlayerPrefs::DeleteAll();
}

int CPlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    return PlayerPrefs::GetInt(key, defaultValue);
}
float CPlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    return PlayerPrefs::GetFloat(key, defaultValue);
}
std::string CPlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    return PlayerPrefs::GetString(key, defaultValue);
}
void CPlayerPrefs::SetInt(const std::string& key, int value) {
    PlayerPrefs::SetInt(key, value);
}
void CPlayerPrefs::SetFloat(const std::string& key, float value) {
    PlayerPrefs::SetFloat(key, value);
}
void CPlayerPrefs::SetString(const std::string& key, const std::string& value) {
    PlayerPrefs::SetString(key, value);
}

// The sum is plain int arithmetic with no clamping, so callers must keep it within the range of
// int.
void CPlayerPrefs::AddInt(const std::string& key, int value) {
    SetInt(key, HasKey(key) ? GetInt(key, 0) + value : value);
}

// The default counts only for a missing key: a stored 2 reads as false even when the default is
// true.
bool CPlayerPrefs::GetBool(const std::string& key, bool defaultValue) {
    return GetInt(key, defaultValue ? 1 : 0) == 1;
}
void CPlayerPrefs::SetBool(const std::string& key, bool value) {
    SetInt(key, value ? 1 : 0);
}

std::optional<std::vector<int>> CPlayerPrefs::GetIntList(const std::string& key) {
    if (!HasKey(key))
        return std::nullopt;
    return PrefEncoding::SplitInts(GetString(key, ""));
}

// An empty list does not come back as an empty list: after the key is removed, GetIntList returns
// nullopt.
void CPlayerPrefs::SetIntList(const std::string& key, const std::vector<int>& numbers) {
    if (numbers.empty())
        DeleteKey(key);
    else
        SetString(key, PrefEncoding::JoinInts(numbers));
}

// Text that cannot be parsed is treated like a missing key. The server time is asked for only when
// no default was passed.
CPlayerPrefs::DateTime CPlayerPrefs::GetDateTime(const std::string& key,
                                                 std::optional<DateTime> defaultValue) {
    if (HasKey(key))
        if (auto time = PrefEncoding::ParseTime(GetString(key, "")))
            return *time;
    return defaultValue ? *defaultValue : PrefEncoding::ServerNow();
}

void CPlayerPrefs::SetDateTime(const std::string& key, std::optional<DateTime> value) {
    if (value)
        SetString(key, PrefEncoding::FormatTime(*value));
    else
        DeleteKey(key);
}

// None of the setters above calls this, so code that needs its values written at once must do so
// itself.
void CPlayerPrefs::Save() {
    PlayerPrefs::Save();
}
