#pragma once
#include <string>

namespace engine {

// The engine's key-value preferences: 32-bit integers, floats and texts under text keys, kept in
// "prefs.sqlite" in the data directory (write-ahead mode). Reads and writes work on memory; every change is
// committed in one transaction at the end of the frame that made it (SaveQueue), and Save() outside a frame
// commits at once; pending changes are also committed when the process ends. A database
// that cannot be read is moved aside and the store starts empty. The store follows the data directory: when
// it changes, pending changes are saved to the old one and the new one is opened.
class PlayerPrefs {
public:
    static constexpr const char* FileName = "prefs.sqlite";

    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    // The stored value when the key holds a value of that kind, else `defaultValue`.
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");

    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);

    // Commits pending changes (inside a frame: at its end). On failure (on stderr) they stay pending and are
    // tried again.
    static bool Save();
    // Saves, then closes the database; the next access opens the current data directory's store.
    static void Close();

    static std::string FilePath();
};

} // namespace engine
