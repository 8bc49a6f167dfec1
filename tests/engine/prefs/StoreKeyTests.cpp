/*
 * Checks how the key that seals the encrypted store is made, cached, replaced and taken over from
 * the settings file. The key lives as hexadecimal text in its own file, and Get returns it as raw
 * bytes. Reload or CloseStores forgets the cached key, so the next use goes back to the files. The
 * tests rely on that to swap files between two reads.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/io/TempDataDir.h"
#include "engine/prefs/EncryptedStore.h"
#include "engine/prefs/Settings.h"
#include "engine/prefs/StoreKey.h"

using engine::EncryptedStore;
using engine::Settings;
using engine::StoreKey;

namespace {

class StoreKeyTest : public testutil::TempDataDir {
protected:
    // 64 hexadecimal digits, which decode to the 32 bytes that Get returns.
    static constexpr const char* kHex = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";
};

TEST_F(StoreKeyTest, IsStableAndABadOneIsKeptAside) {
    const std::string key = StoreKey::Get();
    EXPECT_EQ(key.size(), 32u);
    StoreKey::Reload();
    EXPECT_EQ(StoreKey::Get(), key);

    WriteFile(StoreKey::FilePath(), "not-hex\n");
    // Without this the cached key would be returned and the bad file never looked at.
    StoreKey::Reload();
    const std::string fresh = StoreKey::Get();
    EXPECT_EQ(fresh.size(), 32u);
    EXPECT_NE(fresh, key);
    auto aside = FilesWith(".corrupt");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadFile(aside[0]), "not-hex\n");
}

// Installs of earlier versions keep the key in settings.json; their store must still open, also when the
// settings file has a typo, and the key leaves the hand-edited file.
TEST_F(StoreKeyTest, AKeyInTheSettingsIsTakenOver) {
    struct Case {
        const char* name;
        std::string settings;
        bool settingsParse;
    } cases[] = {
        {"well-formed", std::string(R"({"apiBaseUrl":"https://old.test","storeKey":")") + kHex + "\"}", true},
        {"with a typo", std::string(R"({"apiBaseUrl":"https://old.test","storeKey":")") + kHex + "\",}",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The stores are closed before the files go, so that nothing cached or pending from the
        // previous pass reaches the new one.
        CloseStores();
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            std::filesystem::remove(entry.path());
        // An earlier version's store, sealed under the key in the settings.
        WriteFile(StoreKey::FilePath(), std::string(kHex) + "\n");
        // The key file is already in place, so the store seals under kHex instead of making a key
        // of its own.
        EncryptedStore::SetString("gear_info", "[1,2]");
        ASSERT_TRUE(EncryptedStore::Flush());
        CloseStores();
        std::filesystem::remove(StoreKey::FilePath());
        WriteFile(Settings::FilePath(), c.settings);

        // Whichever reads first, the settings or the store, the key is kept.
        EXPECT_EQ(Settings::apiBaseUrl(), c.settingsParse ? "https://old.test" : Settings::DefaultApiBaseUrl);
        EXPECT_EQ(EncryptedStore::GetString("gear_info"), "[1,2]");
        EXPECT_EQ(ReadFile(StoreKey::FilePath()), std::string(kHex) + "\n");
        EXPECT_EQ(Mode(StoreKey::FilePath()), 0600u);
        // Only a file that parses can be checked for the removed member; for the typo case the
        // kept key and the opened store are the proof.
        if (c.settingsParse) {
            auto settings = nlohmann::json::parse(ReadFile(Settings::FilePath()));
            EXPECT_FALSE(settings.contains("storeKey"));
            EXPECT_EQ(settings.at("apiBaseUrl"), "https://old.test");
        }
        CloseStores();
        // Opens once more after the takeover, when the well-formed settings no longer hold the key
        // and the key file alone must do.
        EXPECT_EQ(EncryptedStore::GetString("gear_info"), "[1,2]");
    }
}

TEST_F(StoreKeyTest, NoNewKeyWhileTheSettingsThatMayHoldItCannotBeRead) {
    // The unreadable settings may hold the key of an existing store. Making a new one now would
    // leave that store sealed under a key no longer used, so no key file may appear.
    std::filesystem::create_directory(Settings::FilePath());
    EXPECT_EQ(StoreKey::Get(), "");
    EXPECT_FALSE(std::filesystem::exists(StoreKey::FilePath()));
}

} // namespace
