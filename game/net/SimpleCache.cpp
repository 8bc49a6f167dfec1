/*
 * Keeps responses on disk with an expiry index held in memory. Public calls that touch the index
 * first go through EnsureLoaded, which reads it from the current data directory. Saving makes
 * room, replaces the key's entry, writes the response file and then rewrites the whole index;
 * reading consults the index before opening a file. The helpers at the top encode and decode the
 * index bytes, with Reader throwing on malformed input and DecodeIndex turning that into false.
 */
#include "game/net/SimpleCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/Quarantine.h"
#include "engine/log/Log.h"
#include "game/util/CorvelUtil.h"
#include "game/util/TimeUtil.h"

namespace {

namespace fs = std::filesystem;

// These values are the bytes stored on disk, so renumbering them would make existing index files
// unreadable.
enum Tag : uint8_t { Array = 1, Object = 2, String = 3, Number = 4, Null = 5, Boolean = 6 };

// Longest key whose file name (its Base64) still fits a file system name.
constexpr size_t kMaxKeyBytes = 189;
// Skip recurses once per nesting level; this cap stops a corrupt file from exhausting the stack.
constexpr int kMaxDepth = 64;

std::function<int64_t()>& Clock() {
    static std::function<int64_t()> clock;
    return clock;
}

bool ValidKey(const std::string& key) {
    // 189 bytes become 252 Base64 characters, within the common 255 limit for a file name; 190
    // with padding would take 256.
    return !key.empty() && key.size() <= kMaxKeyBytes;
}

// The length goes out in 7-bit groups, lowest first, with the high bit meaning that more follow:
// 300 is written as AC 02. The do-while makes an empty string still write its single zero byte.
void PutString(std::string& out, const std::string& s) {
    size_t n = s.size();
    do {
        uint8_t b = n & 0x7F;
        n >>= 7;
        if (n)
            b |= 0x80;
        out += static_cast<char>(b);
    } while (n);
    out += s;
}

// Shifting an unsigned copy gives the same little-endian bytes on any host: 300 becomes 2C 01 00
// 00.
void PutInt32(std::string& out, int32_t v) {
    auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((u >> (8 * i)) & 0xFF);
}

void PutDouble(std::string& out, double v) {
    // Copies the bit pattern, since a numeric conversion would lose the fraction and the exponent.
    uint64_t u;
    std::memcpy(&u, &v, sizeof u);
    for (int i = 0; i < 8; ++i)
        out += static_cast<char>((u >> (8 * i)) & 0xFF);
}

// Reads the tree encoding; every read checks the bounds and throws on bad data.
struct Reader {
    // Held by reference, so the buffer must outlive the reader.
    const std::string& b;
    size_t pos = 0;

    uint8_t Byte() {
        if (pos >= b.size())
            throw std::runtime_error("truncated");
        return static_cast<uint8_t>(b[pos++]);
    }
    int32_t Count() {
        uint32_t u = 0;
        for (int i = 0; i < 4; ++i)
            u |= static_cast<uint32_t>(Byte()) << (8 * i);
        auto v = static_cast<int32_t>(u);
        // Every item takes at least one byte, which bounds an honest count.
        if (v < 0 || static_cast<size_t>(v) > b.size() - pos)
            throw std::runtime_error("bad count");
        return v;
    }
    std::string Str() {
        uint64_t len = 0;
        for (int shift = 0;; shift += 7) {
            // Allows five groups, at shifts 0, 7, 14, 21 and 28; a sixth is rejected, so a run of
            // continuation bytes cannot shift past the 64-bit total.
            if (shift > 28)
                throw std::runtime_error("bad length");
            uint8_t c = Byte();
            len |= static_cast<uint64_t>(c & 0x7F) << shift;
            if (!(c & 0x80))
                break;
        }
        // Subtracting is the overflow-free form of the check, because pos never exceeds the size.
        if (len > b.size() - pos)
            throw std::runtime_error("truncated");
        std::string s = b.substr(pos, len);
        pos += len;
        return s;
    }
    double Num() {
        uint64_t u = 0;
        for (int i = 0; i < 8; ++i)
            u |= static_cast<uint64_t>(Byte()) << (8 * i);
        double v;
        std::memcpy(&v, &u, sizeof v);
        return v;
    }
    // Consumes a value the caller does not want, leaving pos at the next item. The caller has
    // already read the tag, and nested values go one level deeper.
    void Skip(uint8_t tag, int depth) {
        if (depth > kMaxDepth)
            throw std::runtime_error("too deep");
        switch (tag) {
        case Array:
            // Count() sits in the initializer because it moves pos and must run once only.
            for (int32_t i = 0, n = Count(); i < n; ++i)
                Skip(Byte(), depth + 1);
            break;
        case Object:
            for (int32_t i = 0, n = Count(); i < n; ++i) {
                Str();
                Skip(Byte(), depth + 1);
            }
            break;
        case String:
            Str();
            break;
        case Number:
            Num();
            break;
        case Null:
            break;
        case Boolean:
            Byte();
            break;
        default:
            throw std::runtime_error("bad tag");
        }
    }
};

// Converting an out-of-range double to int32_t is undefined, hence the limits first: 3e9 becomes
// 2147483647, while 12.9 becomes 12. NaN would pass both comparisons, so callers must filter it
// out.
int32_t ClampExpiry(double v) {
    v = std::trunc(v);
    if (v >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (v <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

// For a repeated key the last expiry wins, but the entry keeps its first position.
void Put(std::vector<std::pair<std::string, int32_t>>& entries, const std::string& key, int32_t expiry) {
    for (auto& e : entries)
        if (e.first == key) {
            e.second = expiry;
            return;
        }
    entries.emplace_back(key, expiry);
}

} // namespace

// An empty index is 17 bytes: the object tag, a count of 1, the length-prefixed name "caches", a
// second object tag and a count of 0.
std::string SimpleCache::EncodeIndex(const std::vector<std::pair<std::string, int32_t>>& entries) {
    std::string out;
    out += static_cast<char>(Object);
    PutInt32(out, 1);
    PutString(out, "caches");
    out += static_cast<char>(Object);
    PutInt32(out, static_cast<int32_t>(entries.size()));
    for (const auto& [key, expiry] : entries) {
        PutString(out, key);
        out += static_cast<char>(Number);
        PutDouble(out, static_cast<double>(expiry));
    }
    return out;
}

bool SimpleCache::DecodeIndex(const std::string& bytes,
                              std::vector<std::pair<std::string, int32_t>>& entries) {
    // Filled separately so that the caller's entries stay untouched when decoding fails halfway.
    std::vector<std::pair<std::string, int32_t>> found;
    try {
        Reader r{bytes};
        uint8_t rootTag = r.Byte();
        if (rootTag != Object) {
            // A root of another kind is still walked to check it; if well formed, the result is
            // success with no entries.
            r.Skip(rootTag, 0);
        } else {
            for (int32_t i = 0, n = r.Count(); i < n; ++i) {
                std::string name = r.Str();
                uint8_t tag = r.Byte();
                if (name != "caches" || tag != Object) {
                    // Unknown members are stepped over rather than rejected. The depth is 1 here
                    // and 2 inside "caches", matching the nesting already entered.
                    r.Skip(tag, 1);
                    continue;
                }
                for (int32_t j = 0, m = r.Count(); j < m; ++j) {
                    std::string key = r.Str();
                    uint8_t valueTag = r.Byte();
                    if (valueTag != Number) {
                        r.Skip(valueTag, 2);
                        continue;
                    }
                    double v = r.Num();
                    if (!std::isnan(v))
                        Put(found, key, ClampExpiry(v));
                }
            }
        }
    } catch (const std::exception&) {
        return false;
    }
    entries = std::move(found);
    return true;
}

void SimpleCache::SetClock(std::function<int64_t()> clock) {
    Clock() = std::move(clock);
}

int64_t SimpleCache::Now() {
    if (Clock())
        return Clock()();
    return Foundation::TimeUtil::GetCurrentUnixTimeStamp();
}

std::string SimpleCache::Dir() const {
    return (fs::path(engine::Application::persistentDataPath()) / DIR).string();
}

std::string SimpleCache::GetCacheFileName(const std::string& key) {
    std::string name = CorvelUtil::Base64Encode(key);
    std::replace(name.begin(), name.end(), '/', '_');
    std::replace(name.begin(), name.end(), '+', '-');
    return name;
}

std::string SimpleCache::GetCacheFile(const std::string& key) const {
    return (fs::path(Dir()) / GetCacheFileName(key)).string();
}

void SimpleCache::EnsureLoaded() {
    const std::string& dataDir = engine::Application::persistentDataPath();
    if (loadedFrom_ && *loadedFrom_ == dataDir)
        return;
    // Recorded before reading, so a missing or unreadable index is not tried again on every call,
    // only after the directory changes.
    loadedFrom_ = dataDir;
    cacheFileDic_.clear();
    std::string path = (fs::path(Dir()) / CACHE_FILE_DIC).string();
    auto file = engine::AtomicFile::Read(path);
    // A missing index is an empty cache; one that cannot be read (reported) is left as it is.
    if (file.status != engine::AtomicFile::ReadStatus::Ok)
        return;
    if (!DecodeIndex(file.text, cacheFileDic_)) {
        cacheFileDic_.clear();
        engine::Quarantine::MoveAside(path, "response cache index");
    }
}

const std::vector<std::pair<std::string, int32_t>>& SimpleCache::cacheFileDic() {
    EnsureLoaded();
    return cacheFileDic_;
}

void SimpleCache::SaveCache(const std::string& key, const std::string& data) {
    SaveCache(key, data, DEFAULT_CACHE_TIME);
}

void SimpleCache::SaveCache(const std::string& key, const std::string& data, int expired) {
    EnsureLoaded();
    if (!ValidKey(key)) {
        engine::Log::Warn("response cache: a key that is empty or too long was not saved");
        return;
    }
    if (expired <= 0)
        expired = DEFAULT_CACHE_TIME;

    // The test runs before the insertion, so the index can settle at 1001 entries: with 1001
    // present, one goes and the new one joins.
    if (cacheFileDic_.size() > MAX_CACHE_FILE) {
        // Picks the entry that expires soonest, not the one saved first; on a tie the earlier one
        // in the index goes.
        auto oldest = std::min_element(cacheFileDic_.begin(), cacheFileDic_.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
        Remove(oldest->first);
    }

    // Dropping the old entry and appending moves a re-saved key to the end and keeps keys unique.
    cacheFileDic_.erase(std::remove_if(cacheFileDic_.begin(), cacheFileDic_.end(),
                                       [&](const auto& e) { return e.first == key; }),
                        cacheFileDic_.end());
    // The sum is made in 64 bits and capped because the index holds 32-bit expiries: 2147483000
    // plus 2592000 is stored as 2147483647.
    int64_t expiry = std::min<int64_t>(Now() + expired, std::numeric_limits<int32_t>::max());
    cacheFileDic_.emplace_back(key, static_cast<int32_t>(expiry));

    std::error_code ec;
    fs::create_directories(Dir(), ec);
    if (!data.empty()) {
        engine::AtomicFile::Write(GetCacheFile(key), data + "\n");
    } else {
        // An older answer must not be served as if it were this one.
        engine::AtomicFile::Remove(GetCacheFile(key));
    }
    // Writes the full index, which also persists removals made by ClearCache since the last save.
    WriteIndex();
}

void SimpleCache::WriteIndex() {
    std::error_code ec;
    fs::create_directories(Dir(), ec);
    engine::AtomicFile::Write((fs::path(Dir()) / CACHE_FILE_DIC).string(), EncodeIndex(cacheFileDic_));
}

// Only answers the question: an expired entry stays in the index until it is saved again, cleared
// or evicted. An unknown key counts as expired.
bool SimpleCache::isCacheExpiredOrNotExit(const std::string& key) {
    EnsureLoaded();
    for (const auto& [k, expiry] : cacheFileDic_)
        if (k == key)
            return expiry < Now();
    return true;
}

std::optional<std::string> SimpleCache::ReadCache(const std::string& key) {
    if (!ValidKey(key) || isCacheExpiredOrNotExit(key)) {
        engine::Log::Debug("Cache is expired or not exit!");
        return std::nullopt;
    }
    // An entry can exist without a file, for instance after saving empty data; that is a miss too.
    auto file = engine::AtomicFile::Read(GetCacheFile(key));
    if (!file.ok())
        return std::nullopt;
    // The explicit move avoids copying the response, since a member of a local is not moved
    // automatically on return.
    return std::move(file.text);
}

// Changes memory and the response file but not the index file, and expects the index to be loaded
// already.
void SimpleCache::Remove(std::string key) {
    cacheFileDic_.erase(std::remove_if(cacheFileDic_.begin(), cacheFileDic_.end(),
                                       [&](const auto& e) { return e.first == key; }),
                        cacheFileDic_.end());
    // An index read from disk may hold keys that saving would refuse. An empty one would produce
    // the path of the cache directory itself.
    if (ValidKey(key))
        engine::AtomicFile::Remove(GetCacheFile(key));
}

// Returns true even for an unknown key. Until the next save the index on disk may still list the
// key, but with its file deleted a later read misses.
bool SimpleCache::ClearCache(const std::string& key) {
    EnsureLoaded();
    Remove(key);
    return true;
}
