// The API server's envelope on any text: it reads or is refused, never crashes; a message comes only with a
// refusal code.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/net/ApiEnvelope.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto envelope = ApiEnvelope::Parse(std::string(reinterpret_cast<const char*>(data), size));
    if (envelope && envelope->code <= 0 && !envelope->msg.empty())
        __builtin_trap();
    return 0;
}
