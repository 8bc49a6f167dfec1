#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/app/ClassSingleton.h"

// The on-disk response cache: one file per cached response under "HttpCache" in the data directory, and
// the index "HttpCache/dic" mapping each key to its expiry (Unix seconds).
//
// The index is a small binary tree encoding (tags 1 array, 2 object, 3 string, 4 number, 5 null,
// 6 boolean; counts are little-endian 32-bit; strings carry a 7-bit-group length) holding one object
// "caches" of key -> expiry. Every file is written atomically. An index that cannot be read is moved
// aside and the cache starts empty; a missing response file is a plain miss.
//
// The index is read on first use and again when the data directory changes.
class SimpleCache : public ClassSingleton<SimpleCache> {
public:
    static constexpr int DEFAULT_CACHE_TIME = 2592000;
    static constexpr const char* DIR = "HttpCache";
    static constexpr const char* CACHE_FILE_DIC = "dic";
    static constexpr size_t MAX_CACHE_FILE = 1000;

    void SaveCache(const std::string& key, const std::string& data);
    // A lifetime of 0 or less takes the default.
    void SaveCache(const std::string& key, const std::string& data, int expired);
    // The stored text (with the line feed it was saved with), or none when expired or missing.
    std::optional<std::string> ReadCache(const std::string& key);
    // An entry whose expiry is the current second is still valid.
    bool isCacheExpiredOrNotExit(const std::string& key);
    // Forgets the key and deletes its file; the index file is rewritten at the next save.
    bool ClearCache(const std::string& key);

    std::string GetCacheFile(const std::string& key) const;
    // Base64 of the key's bytes; "/" and "+" (which hex keys never produce) become "_" and "-" so that no
    // key, whatever it holds, can name a file outside the cache directory.
    static std::string GetCacheFileName(const std::string& key);

    // The in-memory index, in index order.
    const std::vector<std::pair<std::string, int32_t>>& cacheFileDic();

    // Unix seconds used for expiry; the device clock unless a test sets another (empty restores it).
    static void SetClock(std::function<int64_t()> clock);

    // The index file layout, for the reader and writer.
    static std::string EncodeIndex(const std::vector<std::pair<std::string, int32_t>>& entries);
    // False when the bytes are not a valid tree; entries whose expiry is not a number are skipped.
    static bool DecodeIndex(const std::string& bytes, std::vector<std::pair<std::string, int32_t>>& entries);

private:
    friend class ClassSingleton<SimpleCache>;
    SimpleCache() = default;

    void EnsureLoaded();
    std::string Dir() const;
    void WriteIndex();
    // By value: callers pass keys that live in the index this erases from.
    void Remove(std::string key);
    static int64_t Now();

    std::optional<std::string> loadedFrom_;
    std::vector<std::pair<std::string, int32_t>> cacheFileDic_;
};
