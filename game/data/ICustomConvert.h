#pragma once
#include <any>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

namespace CsvHandle {

// Converts the text of one cell into a value of a registered type. An empty std::any means "nothing":
// the property then takes its type's zero value.
class ICustomConvert {
public:
    virtual ~ICustomConvert() = default;
    virtual std::any Parse(std::type_index infoPropertyType, const std::string& csvStr) = 0;
};

// What a converter converts. CanReplace true means the converter gives way to another converter of the
// same type; false means it takes the type over from whatever was registered before it.
struct CustomConvertAttribute {
    std::vector<std::type_index> Types;
    bool CanReplace = false;
};

// Registry key standing for "every enumeration": an enumeration property without a converter of its
// own uses the converter registered under this type.
struct AnyEnum {};

// Raised by a converter for a cell whose text is not a value of the type (a malformed number, an
// unknown enumeration name). The reader logs it and the property falls back to its zero value.
class ConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace CsvHandle
