#pragma once
#include "game/data/ICustomConvert.h"

namespace CsvHandle {

// Converts the base types of table cells: text, the integer types, float, double, the decimal stand-in
// (long double), char, byte, signed byte, bool, and every registered enumeration by name (any letter
// case) or by number. An empty cell gives nothing. Gives way to any other converter of the same type.
class BaseTypeConvert : public ICustomConvert {
public:
    std::any Parse(std::type_index infoPropertyType, const std::string& csvStr) override;
    static CustomConvertAttribute ConvertAttribute();
};

} // namespace CsvHandle
