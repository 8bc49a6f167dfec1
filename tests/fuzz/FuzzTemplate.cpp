// Object templates on any text: with every engine component registered, a template compiles or is refused
// with an error naming it; nothing throws out of Parse.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/log/Log.h"
#include "engine/template/Template.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Log::SetEnabled(false);
    const auto parsed =
        engine::Template::Parse("Prefabs/Fuzz", std::string(reinterpret_cast<const char*>(data), size));
    if (!parsed && engine::Template::LastError().rfind("Prefabs/Fuzz", 0) != 0)
        __builtin_trap();
    return 0;
}
