/*
 * Holds the lookup from a value type to its converter, and the names of types and enumerations.
 * The first call of Global registers the type names, then feeds the game's converters through
 * Register in list order. After that the reader asks FindFor for each cell.
 */
#include "game/data/ConvertRegistry.h"

#include <cstdint>

namespace CsvHandle {

void ConvertRegistry::Register(std::shared_ptr<ICustomConvert> conv,
                               const CustomConvertAttribute& attribute) {
    // The types of one attribute share a single converter instance. When two converters claim a
    // type, the later one wins unless it is replaceable; of two replaceable ones the first stays.
    for (const auto& type : attribute.Types) {
        auto it = m_customConvert.find(type);
        if (it == m_customConvert.end())
            m_customConvert.emplace(type, conv);
        else if (!attribute.CanReplace)
            it->second = conv;
    }
}

ICustomConvert* ConvertRegistry::Find(std::type_index type) const {
    auto it = m_customConvert.find(type);
    return it == m_customConvert.end() ? nullptr : it->second.get();
}

ICustomConvert* ConvertRegistry::FindFor(std::type_index type, bool isEnum) const {
    if (auto* conv = Find(type))
        return conv;
    return isEnum ? Find(typeid(AnyEnum)) : nullptr;
}

ConvertRegistry& ConvertRegistry::Global() {
    // A function-local static runs this lambda once, even when several threads make the first call
    // together.
    static ConvertRegistry registry = [] {
        TypeRegistry::RegisterName(typeid(std::string), "string");
        TypeRegistry::RegisterName(typeid(int32_t), "int32");
        TypeRegistry::RegisterName(typeid(uint32_t), "uint32");
        TypeRegistry::RegisterName(typeid(int16_t), "int16");
        TypeRegistry::RegisterName(typeid(uint16_t), "uint16");
        TypeRegistry::RegisterName(typeid(int64_t), "int64");
        TypeRegistry::RegisterName(typeid(uint64_t), "uint64");
        TypeRegistry::RegisterName(typeid(float), "float");
        TypeRegistry::RegisterName(typeid(double), "double");
        TypeRegistry::RegisterName(typeid(long double), "decimal");
        TypeRegistry::RegisterName(typeid(char), "char");
        TypeRegistry::RegisterName(typeid(uint8_t), "byte");
        TypeRegistry::RegisterName(typeid(int8_t), "sbyte");
        TypeRegistry::RegisterName(typeid(bool), "bool");
        ConvertRegistry r;
        for (auto& entry : GameConverters())
            r.Register(entry.make(), entry.attribute);
        return r;
    }();
    return registry;
}

namespace {
// Being built on first use, the map is ready even for a registration made during static
// initialization.
std::unordered_map<std::type_index, std::string>& Names() {
    static std::unordered_map<std::type_index, std::string> names;
    return names;
}
} // namespace

std::unordered_map<std::type_index, TypeRegistry::EnumInfo>& TypeRegistry::Enums() {
    static std::unordered_map<std::type_index, EnumInfo> enums;
    return enums;
}

const TypeRegistry::EnumInfo* TypeRegistry::FindEnum(std::type_index type) {
    auto& enums = Enums();
    auto it = enums.find(type);
    // The pointer survives later registrations, since an unordered_map does not move its elements
    // when it grows.
    return it == enums.end() ? nullptr : &it->second;
}

void TypeRegistry::RegisterName(std::type_index type, std::string name) {
    // Registering a type again overwrites its name.
    Names()[type] = std::move(name);
}

std::string TypeRegistry::FullName(std::type_index type) {
    auto& names = Names();
    auto it = names.find(type);
    return it == names.end() ? std::string(type.name()) : it->second;
}

} // namespace CsvHandle
