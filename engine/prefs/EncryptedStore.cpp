/*
 * Keeps typed values in memory and seals the whole map into one file when it is flushed. Reads and
 * changes reach a single shared store through Current(), which closes and reopens it when the data
 * directory changes. Opening fetches the key and unseals the file; one that fails to unseal is
 * moved aside. Changes only mark the store dirty, and the save queue later calls Store::Flush() to
 * encode, seal and replace the file.
 */
#include "engine/prefs/EncryptedStore.h"

#include <cerrno>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sodium.h>
#include <unistd.h>
#include <variant>

#include "engine/core/Application.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/Quarantine.h"
#include "engine/io/SaveQueue.h"
#include "engine/log/Log.h"
#include "engine/prefs/StoreKey.h"

namespace engine {

namespace {

using Json = nlohmann::json;
using Value = std::variant<int32_t, float, std::string>;

// File layout: these 5 bytes in the clear, a 24-byte nonce, then the 16-byte MAC and the
// ciphertext. An empty map, "{}", therefore makes a file of 5 + 24 + 16 + 2 = 47 bytes.
constexpr char kMagic[] = {'C', 'D', 'K', 'V', 1};
constexpr size_t kMagicSize = sizeof kMagic;
constexpr size_t kNonceSize = crypto_secretbox_xchacha20poly1305_NONCEBYTES;
constexpr size_t kMacSize = crypto_secretbox_xchacha20poly1305_MACBYTES;

const unsigned char* Bytes(const std::string& s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}
unsigned char* Bytes(std::string& s) {
    return reinterpret_cast<unsigned char*>(s.data());
}

// Values keep their kind in the file: {"i": 5}, {"f": 0.5}, {"s": "text"}.
Json Encode(const std::map<std::string, Value>& values) {
    Json doc = Json::object();
    for (const auto& [key, value] : values) {
        if (auto* i = std::get_if<int32_t>(&value))
            doc[key] = {{"i", *i}};
        else if (auto* f = std::get_if<float>(&value))
            doc[key] = {{"f", *f}};
        else
            doc[key] = {{"s", std::get<std::string>(value)}};
    }
    return doc;
}

// One entry of an unexpected form rejects the whole document, so a map is never loaded in part.
// Parsing runs with exceptions off: broken text yields a discarded value, which fails the object
// test.
std::optional<std::map<std::string, Value>> Decode(const std::string& text) {
    Json doc = Json::parse(text, nullptr, false);
    if (!doc.is_object())
        return std::nullopt;
    std::map<std::string, Value> values;
    for (const auto& [key, item] : doc.items()) {
        if (!item.is_object() || item.size() != 1)
            return std::nullopt;
        if (auto it = item.find("i"); it != item.end() && it->is_number_integer())
            values[key] = it->get<int32_t>();
        else if (auto it = item.find("f"); it != item.end() && it->is_number())
            values[key] = it->get<float>();
        else if (auto it = item.find("s"); it != item.end() && it->is_string())
            values[key] = it->get<std::string>();
        else
            return std::nullopt;
    }
    return values;
}

struct Store {
    // Stays true after an Open() that gave up, so Current() does not retry and log again at each
    // access.
    bool opened = false;
    std::string dir;
    std::string key;          // empty: no usable key, nothing is written
    bool damagedKept = false; // a file that could not be opened nor moved aside is never written over
    bool dirty = false;
    // Set by the destructor, because the logger may already be gone at process exit.
    bool quiet = false;
    int saveId = 0;
    std::map<std::string, Value> values;

    ~Store() {
        quiet = true;
        Close();
    }

    void Error(const std::string& text) const {
        if (!quiet)
            Log::Error(text);
    }

    std::string Path() const { return dir + "/" + EncryptedStore::FileName; }

    // The flush has to come before the resets, since it needs dir, key and values. saveId is kept
    // because the store registers with the save queue only once.
    void Close() {
        if (opened)
            Flush();
        opened = false;
        dir.clear();
        key.clear();
        damagedKept = false;
        dirty = false;
        values.clear();
    }

    std::optional<std::map<std::string, Value>> Unseal(const std::string& file) const {
        // The size test also keeps the subtraction of kMacSize below from wrapping round on a
        // short file.
        if (file.size() < kMagicSize + kNonceSize + kMacSize ||
            file.compare(0, kMagicSize, kMagic, kMagicSize) != 0)
            return std::nullopt;
        const unsigned char* nonce = Bytes(file) + kMagicSize;
        const unsigned char* sealed = nonce + kNonceSize;
        const size_t sealedSize = file.size() - kMagicSize - kNonceSize;
        std::string plain(sealedSize - kMacSize, '\0');
        // The MAC is checked before anything is decrypted, so a wrong key or a changed byte fails
        // here and Decode() never sees garbage.
        if (crypto_secretbox_xchacha20poly1305_open_easy(Bytes(plain), sealed, sealedSize, nonce,
                                                         Bytes(key)) != 0)
            return std::nullopt;
        return Decode(plain);
    }

    void Open(const std::string& newDir) {
        opened = true;
        dir = newDir;
        if (dir.empty()) {
            Error("encrypted store: no data directory is set; values are kept in memory only");
            return;
        }
        // Must precede the other libsodium calls. It returns 1 when the library is already
        // initialised, so only a negative result is a failure.
        if (sodium_init() < 0) {
            Error("encrypted store: the crypto library could not start; values are kept in memory only");
            return;
        }
        auto file = AtomicFile::Read(Path());
        // No file yet is the normal first start: the store is empty and the first successful flush
        // creates the file.
        if (file.status == AtomicFile::ReadStatus::Missing) {
            key = StoreKey::Get();
            return;
        }
        key = StoreKey::Get();
        if (key.empty()) {
            // Without the key the file can be neither read nor replaced.
            damagedKept = true;
            Error("encrypted store: no key is available; " + Path() + " is left alone");
            return;
        }
        if (!file.ok()) {
            // There but not readable (permissions, not a regular file): not damage; it is left alone.
            damagedKept = true;
            return;
        }
        if (auto loaded = Unseal(file.text)) {
            values = std::move(*loaded);
            return;
        }
        // An empty result is taken to mean the file is still in place, so Flush() is barred from
        // replacing it.
        if (Quarantine::MoveAside(Path(), "the encrypted store").empty())
            damagedKept = true;
    }

    bool Flush() {
        if (!dirty)
            return true;
        if (dir.empty())
            return false;
        if (damagedKept || key.empty()) {
            if (!quiet)
                Log::ErrorAlways(
                    "encrypted store: " + Path() +
                    " cannot be written; the changes are kept in memory and saving is tried again");
            return false;
        }
        const std::string plain = Encode(values).dump();
        // Sized in full up front, because the nonce and the sealed data are written in place
        // through raw pointers.
        std::string file(kMagicSize + kNonceSize + kMacSize + plain.size(), '\0');
        std::copy(kMagic, kMagic + kMagicSize, file.begin());
        unsigned char* nonce = Bytes(file) + kMagicSize;
        // Two writes under one key must not share a nonce, or the secrecy of both is lost; 24
        // random bytes make a repeat negligible.
        randombytes_buf(nonce, kNonceSize);
        crypto_secretbox_xchacha20poly1305_easy(nonce + kNonceSize, Bytes(plain), plain.size(), nonce,
                                                Bytes(key));
        if (!AtomicFile::Write(Path(), file, 0600))
            return false;
        // Cleared only once the write has succeeded, so a failed flush leaves the store due for
        // another try.
        dirty = false;
        return true;
    }
};

// The lambdas need no capture because the store is a function-local static, built before it is
// registered.
Store& Instance() {
    static Store store;
    static const int saveId = SaveQueue::Register(
        {EncryptedStore::FileName,
         // Without a data directory the values live in memory by design: nothing to write.
         [] { return store.opened && !store.dir.empty() && store.dirty; }, [] { return store.Flush(); }});
    store.saveId = saveId;
    return store;
}

Store& Current() {
    Store& store = Instance();
    const std::string& dir = Application::persistentDataPath();
    // The opened flag is tested too because a closed store has an empty dir, which would match an
    // unset data directory.
    if (!store.opened || store.dir != dir) {
        store.Close();
        store.Open(dir);
    }
    return store;
}

// A value of another kind counts as absent and is not converted: after SetInt("a", 5),
// GetFloat("a", 1) returns 1.
template <typename T> std::optional<T> Get(const std::string& key) {
    Store& s = Current();
    auto it = s.values.find(key);
    if (it == s.values.end())
        return std::nullopt;
    if (auto* v = std::get_if<T>(&it->second))
        return *v;
    return std::nullopt;
}

// Replaces the kind along with the value, and marks the store dirty even when the value is
// unchanged.
void Put(const std::string& key, Value value) {
    Store& s = Current();
    s.values[key] = std::move(value);
    s.dirty = true;
}

} // namespace

std::string EncryptedStore::FilePath() {
    return Application::persistentDataPath() + "/" + FileName;
}

bool EncryptedStore::HasKey(const std::string& key) {
    return Current().values.count(key) > 0;
}

void EncryptedStore::DeleteKey(const std::string& key) {
    Store& s = Current();
    // Deleting an unknown key leaves the store clean and causes no rewrite.
    if (s.values.erase(key) > 0)
        s.dirty = true;
}

void EncryptedStore::DeleteAll() {
    Store& s = Current();
    s.values.clear();
    s.dirty = false;
    if (s.damagedKept)
        return; // the damaged file is the player's only copy of these values
    // Deletion does not wait for a flush; a later set marks the store dirty again, and the next
    // write recreates the file.
    if (!AtomicFile::Remove(s.Path()))
        s.Error("encrypted store: could not delete " + s.Path());
}

int EncryptedStore::GetInt(const std::string& key, int defaultValue) {
    return Get<int32_t>(key).value_or(defaultValue);
}
float EncryptedStore::GetFloat(const std::string& key, float defaultValue) {
    return Get<float>(key).value_or(defaultValue);
}
std::string EncryptedStore::GetString(const std::string& key, const std::string& defaultValue) {
    return Get<std::string>(key).value_or(defaultValue);
}

void EncryptedStore::SetInt(const std::string& key, int value) {
    Put(key, static_cast<int32_t>(value));
}
void EncryptedStore::SetFloat(const std::string& key, float value) {
    Put(key, value);
}
void EncryptedStore::SetString(const std::string& key, const std::string& value) {
    Put(key, value);
}

// Goes through the save queue, which may put the write off to the end of the frame, instead of
// calling Store::Flush() directly.
bool EncryptedStore::Flush() {
    Store& s = Current();
    return SaveQueue::Save(s.saveId);
}

void EncryptedStore::Close() {
    // Current() would first open the new directory's store if the path had changed, only to close
    // it again.
    Instance().Close();
}

} // namespace engine
