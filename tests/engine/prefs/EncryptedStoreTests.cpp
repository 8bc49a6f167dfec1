#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/io/TempDataDir.h"
#include "engine/prefs/EncryptedStore.h"
#include "engine/prefs/Settings.h"

using engine::EncryptedStore;

namespace {

class EncryptedStoreTest : public testutil::TempDataDir {
protected:
    void StoreSample() {
        EncryptedStore::SetString("talent_info", R"([{"id":1,"level":3,"isUnlock":0,"pos":-1}])");
        EncryptedStore::SetInt("vibrate_switch", 1);
        EncryptedStore::SetFloat("ratio", 0.25f);
        ASSERT_TRUE(EncryptedStore::Flush());
    }
};

TEST_F(EncryptedStoreTest, RoundTripThroughTheSealedFile) {
    StoreSample();
    const std::string sealed = ReadFile(EncryptedStore::FilePath());
    EXPECT_EQ(Mode(EncryptedStore::FilePath()), 0600u);
    EXPECT_EQ(sealed.find("talent_info"), std::string::npos);
    EXPECT_EQ(sealed.find("level"), std::string::npos);
    CloseStores();

    EXPECT_EQ(EncryptedStore::GetString("talent_info"), R"([{"id":1,"level":3,"isUnlock":0,"pos":-1}])");
    EXPECT_EQ(EncryptedStore::GetInt("vibrate_switch", 0), 1);
    EXPECT_EQ(EncryptedStore::GetFloat("ratio"), 0.25f);
    EXPECT_EQ(EncryptedStore::GetInt("ratio", -1), -1);
    EXPECT_FALSE(EncryptedStore::HasKey("gear_info"));
}

TEST_F(EncryptedStoreTest, KeyIsMadeOnceAndKeptInSettingsWithMode0600) {
    StoreSample();
    const std::string settingsPath = engine::Settings::FilePath();
    EXPECT_EQ(Mode(settingsPath), 0600u);
    auto settings = nlohmann::json::parse(ReadFile(settingsPath));
    const std::string key = settings.at("storeKey").get<std::string>();
    EXPECT_EQ(key.size(), 64u);

    CloseStores();
    EncryptedStore::SetInt("another", 2);
    ASSERT_TRUE(EncryptedStore::Flush());
    EXPECT_EQ(nlohmann::json::parse(ReadFile(settingsPath)).at("storeKey"), key);
}

TEST_F(EncryptedStoreTest, EveryWriteUsesAFreshNonce) {
    EncryptedStore::SetInt("a", 1);
    ASSERT_TRUE(EncryptedStore::Flush());
    const std::string first = ReadFile(EncryptedStore::FilePath());
    EncryptedStore::SetInt("a", 1);
    ASSERT_TRUE(EncryptedStore::Flush());
    const std::string second = ReadFile(EncryptedStore::FilePath());
    ASSERT_EQ(first.size(), second.size());
    EXPECT_NE(first, second);
}

TEST_F(EncryptedStoreTest, NothingReachesTheFileBeforeFlush) {
    EncryptedStore::SetInt("a", 1);
    EXPECT_FALSE(std::filesystem::exists(EncryptedStore::FilePath()));
    ASSERT_TRUE(EncryptedStore::Flush());
    EXPECT_TRUE(std::filesystem::exists(EncryptedStore::FilePath()));
}

// A file the store cannot open is kept byte for byte under a .corrupt name and the store starts empty.
TEST_F(EncryptedStoreTest, UnreadableFileIsMovedAside) {
    struct Case {
        const char* name;
        void (*damage)(EncryptedStoreTest&);
    };
    const Case cases[] = {
        {"wrong key",
         [](EncryptedStoreTest&) {
             // A fresh settings file means a new install key: the old file was sealed under another one.
             std::filesystem::remove(engine::Settings::FilePath());
         }},
        {"flipped byte",
         [](EncryptedStoreTest& t) {
             std::string bytes = t.ReadFile(EncryptedStore::FilePath());
             bytes[bytes.size() / 2] ^= 0x01;
             t.WriteFile(EncryptedStore::FilePath(), bytes);
         }},
        {"truncated",
         [](EncryptedStoreTest& t) {
             std::string bytes = t.ReadFile(EncryptedStore::FilePath());
             t.WriteFile(EncryptedStore::FilePath(), bytes.substr(0, 10));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& old : FilesWith(".corrupt"))
            std::filesystem::remove(old);
        EncryptedStore::DeleteAll();
        StoreSample();
        CloseStores();
        c.damage(*this);
        const std::string damaged = ReadFile(EncryptedStore::FilePath());

        EXPECT_FALSE(EncryptedStore::HasKey("talent_info"));
        auto aside = FilesWith(".corrupt");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadFile(aside[0]), damaged);
        EXPECT_FALSE(std::filesystem::exists(EncryptedStore::FilePath()));

        // The game goes on with a new file beside the kept one.
        EncryptedStore::SetInt("vibrate_switch", 0);
        ASSERT_TRUE(EncryptedStore::Flush());
        CloseStores();
        EXPECT_EQ(EncryptedStore::GetInt("vibrate_switch", 1), 0);
        EXPECT_EQ(ReadFile(aside[0]), damaged);
    }
}

TEST_F(EncryptedStoreTest, DeleteAllRemovesTheFile) {
    StoreSample();
    EncryptedStore::DeleteAll();
    EXPECT_FALSE(std::filesystem::exists(EncryptedStore::FilePath()));
    EXPECT_FALSE(EncryptedStore::HasKey("talent_info"));
    CloseStores();
    EXPECT_FALSE(EncryptedStore::HasKey("talent_info"));
}

} // namespace
