#include "game/data/BaseTypeConvert.h"
#include "game/data/ConvertRegistry.h"
#include "game/data/WavePosData.h"

namespace CsvHandle {

// The converter classes of the game. Listed here rather than self-registered, so that none of them is
// lost when the linker leaves out an object file nobody references.
std::vector<ConverterEntry> GameConverters() {
    TypeRegistry::RegisterName(typeid(WavePosData), "WavePosData");
    return {
        ConverterEntry::Of<BaseTypeConvert>(),
        ConverterEntry::Of<WavePosData>(),
    };
}

} // namespace CsvHandle
