/*
 * Checks the disk cache for HTTP answers: its text files, its binary index of keys and expiry
 * times, and what happens when either is damaged or missing. Each test saves through the
 * singleton, then looks at the result through ReadCache, the in-memory index or the raw files.
 * Time comes from the fixture's now field, so expiry is tested by adding seconds instead of
 * waiting. The singleton outlives each test, so separation depends on the fresh data directory and
 * on resetting the clock.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "engine/io/TempDataDir.h"
#include "game/net/SimpleCache.h"
#include "game/util/CorvelUtil.h"

namespace fs = std::filesystem;

namespace {

// The clock handler points into this fixture, so it must be removed in TearDown before the fixture
// is destroyed.
class SimpleCacheTest : public testutil::TempDataDir {
protected:
    void SetUp() override {
        TempDataDir::SetUp();
        SimpleCache::SetClock([this] { return now; });
    }
    void TearDown() override {
        SimpleCache::SetClock({});
        TempDataDir::TearDown();
    }
    SimpleCache& cache() { return SimpleCache::Instance(); }
    std::string IndexPath() const { return Path("HttpCache/dic"); }
    // What a restart does: the index is read again from disk.
    void Restart() {
        // Reading the index while the path points elsewhere makes the singleton drop what it holds
        // for the real directory. Once the path is set back, the next access has to load the index
        // file again.
        engine::Application::SetPersistentDataPath(dir + "/elsewhere");
        cache().cacheFileDic();
        engine::Application::SetPersistentDataPath(dir);
    }
    // The MD5 text is 32 characters long, and the layout and file name tests rely on that length.
    static std::string Key(int i) { return CorvelUtil::Md5Sum("key" + std::to_string(i)); }

    int64_t now = 1'700'000'000;
};

TEST_F(SimpleCacheTest, SavedTextIsReadBackUntilItExpires) {
    const std::string key = Key(1);
    EXPECT_FALSE(cache().ReadCache(key));
    cache().SaveCache(key, R"({"a":1})", 60);
    // The stored text gains a newline at the end, both in the file and in what is read back. The
    // file is named after the Base64 form of the key.
    EXPECT_EQ(cache().ReadCache(key).value_or("none"), "{\"a\":1}\n");
    EXPECT_EQ(ReadFile(Path("HttpCache/" + CorvelUtil::Base64Encode(key))), "{\"a\":1}\n");

    now += 60; // the expiry second itself is still valid
    EXPECT_FALSE(cache().isCacheExpiredOrNotExit(key));
    EXPECT_TRUE(cache().ReadCache(key));
    now += 1;
    EXPECT_TRUE(cache().isCacheExpiredOrNotExit(key));
    EXPECT_FALSE(cache().ReadCache(key));
}

TEST_F(SimpleCacheTest, LifetimeZeroOrLessTakesTheThirtyDayDefault) {
    for (int lifetime : {0, -5}) {
        // The newest entry is at the back of the index, so back() is the one just saved.
        cache().SaveCache(Key(lifetime), "x", lifetime);
        EXPECT_EQ(cache().cacheFileDic().back().second, now + SimpleCache::DEFAULT_CACHE_TIME);
    }
    cache().SaveCache(Key(9), "x");
    // 30 days of 86400 seconds are 2592000; leaving the lifetime out gives the same result as zero
    // or less.
    EXPECT_EQ(cache().cacheFileDic().back().second, now + 2592000);
}

TEST_F(SimpleCacheTest, TheIndexFileHasTheDocumentedLayout) {
    const std::string key = Key(1);
    cache().SaveCache(key, "x", 100);
    std::string bytes = ReadFile(IndexPath());
    // The size adds up from 17 bytes of headers, a length byte, the 32-character key, a kind byte
    // and an 8-byte number: 59 in all.
    ASSERT_EQ(bytes.size(), 17u + 1 + 32 + 1 + 8);
    // A kind byte, a four-byte count of 1 with the low byte first, a name length of 6 and the name
    // make 12 bytes. The literal is split after \x06 because "ca" would otherwise be read as more
    // hex digits of the escape.
    EXPECT_EQ(bytes.substr(0, 12), std::string("\x02\x01\x00\x00\x00\x06"
                                               "caches",
                                               12));
    EXPECT_EQ(bytes.substr(12, 5), std::string("\x02\x01\x00\x00\x00", 5));
    // 0x20 is the key length, 32. The length byte and key fill offsets 17 to 49, which puts the
    // kind byte at 50 and the number at 51.
    EXPECT_EQ(bytes.substr(17, 33), "\x20" + key);
    EXPECT_EQ(bytes[50], '\x04');
    double expiry;
    // Copied rather than read through a pointer, because offset 51 is not aligned for a double.
    std::memcpy(&expiry, bytes.data() + 51, 8);
    EXPECT_EQ(expiry, static_cast<double>(now + 100));
}

TEST_F(SimpleCacheTest, TheIndexSurvivesARestartAndToleratesOtherTrees) {
    cache().SaveCache(Key(1), "one", 100);
    cache().SaveCache(Key(2), "two", 50);
    Restart();
    ASSERT_EQ(cache().cacheFileDic().size(), 2u);
    EXPECT_EQ(cache().cacheFileDic()[0].first, Key(1));
    EXPECT_EQ(cache().ReadCache(Key(2)).value_or(""), "two\n");

    // Another writer's tree: extra members and value kinds, a fractional expiry, trailing bytes.
    std::string tree("\x02\x02\x00\x00\x00", 5);
    // The reader has to step over this whole foreign member, nested values included, to find
    // "caches" behind it.
    tree += std::string("\x05"
                        "other",
                        6) +
            std::string("\x01\x02\x00\x00\x00\x06\x01\x05", 8);
    tree += std::string("\x06"
                        "caches",
                        7) +
            std::string("\x02\x02\x00\x00\x00", 5);
    // The fraction is cut off, not rounded: 10.9 seconds ahead must load as now + 10.
    double e = static_cast<double>(now) + 10.9;
    std::string num(8, '\0');
    std::memcpy(num.data(), &e, 8);
    tree += "\x01k" + std::string("\x04") + num;
    // An entry whose value is text has no usable expiry, so it is dropped and only "k" remains of
    // the two.
    tree += "\x01s" + std::string("\x03\x02hi");
    tree += "leftover bytes of a longer old file";
    WriteFile(IndexPath(), tree);
    Restart();
    ASSERT_EQ(cache().cacheFileDic().size(), 1u);
    EXPECT_EQ(cache().cacheFileDic()[0].first, "k");
    EXPECT_EQ(cache().cacheFileDic()[0].second, now + 10);
}

TEST_F(SimpleCacheTest, ADamagedIndexIsSetAsideAndTheCacheStartsEmpty) {
    cache().SaveCache(Key(1), "one", 100);
    std::string bytes = ReadFile(IndexPath());
    // Cutting three bytes leaves the last expiry number with five of its eight, so the index
    // cannot be read to its end.
    WriteFile(IndexPath(), bytes.substr(0, bytes.size() - 3)); // torn
    Restart();
    EXPECT_TRUE(cache().cacheFileDic().empty());
    EXPECT_FALSE(cache().ReadCache(Key(1)));
    bool setAside = false;
    // The damaged file is kept under another name. Only the ".corrupt" part of that name is
    // checked.
    for (const auto& e : fs::directory_iterator(Path("HttpCache")))
        setAside |= e.path().filename().string().find(".corrupt") != std::string::npos;
    EXPECT_TRUE(setAside);
    cache().SaveCache(Key(2), "two", 100); // and it keeps working
    Restart();
    EXPECT_EQ(cache().cacheFileDic().size(), 1u);
}

TEST_F(SimpleCacheTest, SavingPastTheCapEvictsTheEntryThatExpiresFirst) {
    // Entry 500 lives 1000 - 900 = 100 seconds while the others live 1000 to 1006, so it expires
    // first although it sits in the middle of the index. All 1001 entries fit; only one more key
    // forces an eviction.
    for (int i = 0; i < 1001; ++i)
        cache().SaveCache(Key(i), "text" + std::to_string(i), 1000 + (i == 500 ? -900 : i % 7)); // 500 first
    ASSERT_EQ(cache().cacheFileDic().size(), 1001u);
    cache().SaveCache(Key(2000), "new", 5000); // the 1002nd distinct key
    EXPECT_EQ(cache().cacheFileDic().size(), 1001u);
    EXPECT_EQ(cache().cacheFileDic().back().first, Key(2000));
    for (const auto& [k, _] : cache().cacheFileDic())
        EXPECT_NE(k, Key(500));
    // The evicted entry's file goes with it; its neighbour in the index keeps its own.
    EXPECT_FALSE(fs::exists(cache().GetCacheFile(Key(500))));
    EXPECT_EQ(cache().ReadCache(Key(501)).value_or(""), "text501\n");
    EXPECT_EQ(cache().ReadCache(Key(499)).value_or(""), "text499\n");
}

TEST_F(SimpleCacheTest, ClearingAndMissingFilesAreMisses) {
    cache().SaveCache(Key(1), "one", 100);
    EXPECT_TRUE(cache().ClearCache(Key(1)));
    EXPECT_FALSE(cache().ReadCache(Key(1)));
    EXPECT_FALSE(fs::exists(cache().GetCacheFile(Key(1))));

    cache().SaveCache(Key(2), "two", 100);
    // The index still lists the key and it has not expired, so this miss comes from the absent
    // file alone.
    fs::remove(cache().GetCacheFile(Key(2)));
    EXPECT_FALSE(cache().ReadCache(Key(2)));

    // Saving an empty answer drops the older text instead of serving it as the new one.
    cache().SaveCache(Key(3), "old", 100);
    cache().SaveCache(Key(3), "", 100);
    EXPECT_FALSE(cache().ReadCache(Key(3)));
}

TEST_F(SimpleCacheTest, NoKeyNamesAFileOutsideTheCacheDirectory) {
    // Plain Base64 would not be enough here: the first three bytes, fb ff 2e, encode to "+/8u",
    // and that slash would act as a directory separator in the path.
    const std::string hostile = "\xfb\xff../../x";
    EXPECT_EQ(fs::path(cache().GetCacheFile(hostile)).parent_path(), fs::path(Path("HttpCache")));
    cache().SaveCache(hostile, "data", 100);
    EXPECT_EQ(cache().ReadCache(hostile).value_or(""), "data\n");
    // Nothing but the cache directory may appear in the data directory after the save.
    for (const auto& e : fs::directory_iterator(dir))
        EXPECT_TRUE(e.path().filename() == "HttpCache") << e.path();
    // Hex keys map exactly to their Base64 name.
    EXPECT_EQ(SimpleCache::GetCacheFileName(Key(1)), CorvelUtil::Base64Encode(Key(1)));
    // Base64 turns each started group of three bytes into four characters: 32 bytes make 11
    // groups, so 44 characters.
    EXPECT_EQ(SimpleCache::GetCacheFileName(Key(1)).size(), 44u);
}

} // namespace
