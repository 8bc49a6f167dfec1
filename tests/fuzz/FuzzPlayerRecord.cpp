// The player record on any text: it reads or is refused, and what reads writes back to the same record.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/log/Log.h"
#include "game/player/PlayerData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Log::SetEnabled(false);
    const auto record = PlayerData::FromJson(std::string(reinterpret_cast<const char*>(data), size));
    if (!record)
        return 0;
    const auto again = PlayerData::FromJson(record->ToJson());
    if (!again || !(*again == *record))
        __builtin_trap();
    return 0;
}
