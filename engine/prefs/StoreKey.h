#pragma once
#include <string>

namespace engine {

// The encrypted store's key: 32 random bytes made on first use, kept as 64 hexadecimal digits in
// "kvstorage.key" in the data directory (mode 0600). The file is the game's alone and no person is asked to
// edit it, so a typo in the settings can never cost what the store holds. Earlier versions kept the key as
// the "storeKey" member of settings.json; it is taken over from there (even from a settings file that no
// longer parses) the first time this version runs.
class StoreKey {
public:
    static constexpr const char* FileName = "kvstorage.key";

    // The raw key. Empty, with the reason logged, when no key can be kept: the key file cannot be read, or a
    // new key could not be written. The store must then not write.
    static std::string Get();

    // Takes over a key found in the text of a settings file when this directory has no key file yet.
    // True when the key file now holds that key (it was written, or already held it).
    static bool Adopt(const std::string& settingsText);

    // Forgets the key read; the next Get reads the file again.
    static void Reload();

    static std::string FilePath();
};

} // namespace engine
