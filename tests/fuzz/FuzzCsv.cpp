// The CSV reader on any text: two shipped model types (plain columns with enumerations, and a trailing
// params array) must read every input without crashing; malformed cells are logged and left empty.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/log/Log.h"
#include "game/data/CsvHelper.h"
#include "game/data/SoldierModel.h"
#include "game/data/UpgradeCostModel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Log::SetEnabled(false);
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto units = CsvHandle::CsvHelper::ReadContent<SoldierModel>(text, '#', "CSV/SoldierModel");
    const auto costs = CsvHandle::CsvHelper::ReadContent<UpgradeCostModel>(text, '#', "CSV/UpgradeCostModel");
    // Each line gives at most one row.
    size_t lines = 1;
    for (char c : text)
        lines += c == '\n' || c == '\r';
    if (units.size() > lines || costs.size() > lines)
        __builtin_trap();
    return 0;
}
