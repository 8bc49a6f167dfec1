#pragma once
#include <string>

namespace engine {

// A key-value store of the same shape as PlayerPrefs kept in one encrypted file, "kvstorage.dat" in the data
// directory (mode 0600). The file is a JSON map sealed with XChaCha20-Poly1305 under the key from the
// key file (StoreKey), with a fresh random nonce at every write. Changes live in memory until Flush(). A file
// that cannot be opened with the key (damaged, or sealed under another key) is moved aside and the store
// starts empty.
class EncryptedStore {
public:
    static constexpr const char* FileName = "kvstorage.dat";

    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    // Forgets every value and deletes the file.
    static void DeleteAll();

    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");

    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);

    // Writes the whole store to its file atomically when something changed (inside a frame: at its end).
    // False (on stderr) on failure; the changes stay in memory and are tried again.
    static bool Flush();
    // Flushes, then forgets the store; the next access opens the current data directory's file.
    static void Close();

    static std::string FilePath();
};

} // namespace engine
