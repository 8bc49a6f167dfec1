#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/io/TempDataDir.h"
#include "engine/prefs/EncryptedStore.h"
#include "engine/prefs/Settings.h"
#include "engine/prefs/StoreKey.h"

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

TEST_F(EncryptedStoreTest, KeyIsMadeOnceAndKeptInItsOwnFileWithMode0600) {
    StoreSample();
    const std::string keyPath = engine::StoreKey::FilePath();
    EXPECT_EQ(Mode(keyPath), 0600u);
    const std::string key = ReadFile(keyPath);
    EXPECT_EQ(key.size(), 65u); // 64 hexadecimal digits and a line end
    EXPECT_FALSE(std::filesystem::exists(engine::Settings::FilePath())) << "the settings hold no key";

    CloseStores();
    EncryptedStore::SetInt("another", 2);
    ASSERT_TRUE(EncryptedStore::Flush());
    EXPECT_EQ(ReadFile(keyPath), key);
    EXPECT_EQ(EncryptedStore::GetString("talent_info").empty(), false);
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
             // A lost key file means a new install key: the old file was sealed under another one.
             std::filesystem::remove(engine::StoreKey::FilePath());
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

// A settings file the player broke by hand (a trailing comma) used to be moved aside with the key it held,
// which cost every talent and the gear: the key no longer lives there.
TEST_F(EncryptedStoreTest, ATypoInTheSettingsCostsNothing) {
    StoreSample();
    engine::Settings::SetApiBaseUrl("https://mine.test");
    ASSERT_TRUE(engine::Settings::Save());
    CloseStores();
    WriteFile(engine::Settings::FilePath(), R"({"apiBaseUrl":"https://mine.test",})");

    EXPECT_EQ(engine::Settings::apiBaseUrl(), engine::Settings::DefaultApiBaseUrl);
    EXPECT_EQ(EncryptedStore::GetString("talent_info"), R"([{"id":1,"level":3,"isUnlock":0,"pos":-1}])");
    EXPECT_TRUE(std::filesystem::exists(EncryptedStore::FilePath()));
    for (const auto& aside : FilesWith(".corrupt"))
        EXPECT_EQ(aside.find("kvstorage"), std::string::npos) << aside;
}

// A store or key file that is there but cannot be read is no damage: nothing is moved aside or written over.
TEST_F(EncryptedStoreTest, AFileThatCannotBeReadIsLeftAlone) {
    for (const std::string name : {EncryptedStore::FileName, engine::StoreKey::FileName}) {
        SCOPED_TRACE(name);
        std::filesystem::remove_all(Path(EncryptedStore::FileName));
        std::filesystem::remove_all(Path(engine::StoreKey::FileName));
        StoreSample();
        CloseStores();
        std::filesystem::remove(Path(name));
        std::filesystem::create_directory(Path(name)); // readable by nobody as a file, root included

        EXPECT_FALSE(EncryptedStore::HasKey("talent_info"));
        EncryptedStore::SetInt("vibrate_switch", 0);
        EXPECT_FALSE(EncryptedStore::Flush()) << "the changes stay in memory";
        EXPECT_TRUE(FilesWith(".corrupt").empty());
        EXPECT_TRUE(std::filesystem::is_directory(Path(name)));
        CloseStores();
        std::filesystem::remove(Path(name));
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
