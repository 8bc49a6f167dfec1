// The encrypted store's file on any bytes, in a data directory of its own. The first byte chooses: the rest
// as the file itself (it must be refused and kept aside), or the rest as the plain text sealed under the
// store's key (the map inside is read or refused). Either way the store opens and answers.
#include <sodium.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Application.h"
#include "engine/log/Log.h"
#include "engine/prefs/EncryptedStore.h"
#include "engine/prefs/StoreKey.h"

namespace fs = std::filesystem;

namespace {
std::string g_dir;
std::string g_key;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEnabled(false);
    char name[] = "/tmp/cd-fuzz-store-XXXXXX";
    if (!::mkdtemp(name))
        std::abort();
    g_dir = name;
    engine::Application::SetPersistentDataPath(g_dir);
    if (sodium_init() < 0)
        std::abort();
    g_key = engine::StoreKey::Get();
    if (g_key.size() != crypto_secretbox_xchacha20poly1305_KEYBYTES)
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string file;
    if (data[0] & 1) {
        // The store's layout: magic, nonce, sealed text.
        const std::string magic("CDKV\x01", 5);
        file = magic + std::string(crypto_secretbox_xchacha20poly1305_NONCEBYTES, '\0') +
               std::string(crypto_secretbox_xchacha20poly1305_MACBYTES + rest.size(), '\0');
        auto* nonce = reinterpret_cast<unsigned char*>(file.data()) + magic.size();
        randombytes_buf(nonce, crypto_secretbox_xchacha20poly1305_NONCEBYTES);
        crypto_secretbox_xchacha20poly1305_easy(nonce + crypto_secretbox_xchacha20poly1305_NONCEBYTES,
                                                reinterpret_cast<const unsigned char*>(rest.data()),
                                                rest.size(), nonce,
                                                reinterpret_cast<const unsigned char*>(g_key.data()));
    } else {
        file = rest;
    }
    std::ofstream(fs::path(g_dir) / engine::EncryptedStore::FileName, std::ios::binary) << file;
    engine::EncryptedStore::Close();
    (void)engine::EncryptedStore::GetInt("talent_info", 0);
    (void)engine::EncryptedStore::GetString("gear_info", "");
    engine::EncryptedStore::Close();
    // Damaged files kept aside pile up otherwise.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(g_dir, ec))
        if (e.path().filename().string().find(".corrupt") != std::string::npos)
            fs::remove(e.path(), ec);
    return 0;
}
