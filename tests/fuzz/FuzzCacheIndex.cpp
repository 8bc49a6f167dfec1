// The response cache's index file on any bytes: it decodes or is refused, and what decodes encodes back to
// the same entries.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/log/Log.h"
#include "game/net/SimpleCache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Log::SetEnabled(false);
    std::vector<std::pair<std::string, int32_t>> entries;
    if (!SimpleCache::DecodeIndex(std::string(reinterpret_cast<const char*>(data), size), entries))
        return 0;
    std::vector<std::pair<std::string, int32_t>> again;
    if (!SimpleCache::DecodeIndex(SimpleCache::EncodeIndex(entries), again) || again != entries)
        __builtin_trap();
    return 0;
}
