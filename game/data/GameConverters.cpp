#include "game/data/BaseTypeConvert.h"
#include "game/data/ConvertRegistry.h"

namespace CsvHandle {

// The converter classes of the game. Listed here rather than self-registered, so that none of them is
// lost when the linker leaves out an object file nobody references.
std::vector<ConverterEntry> GameConverters() {
    return {
        ConverterEntry::Of<BaseTypeConvert>(),
    };
}

} // namespace CsvHandle
