#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "game/data/EnumNames.h"
#include "game/data/ICustomConvert.h"

namespace CsvHandle {

// Types -> converter, filled by the CanReplace rule.
class ConvertRegistry {
public:
    // Registers conv for every type of its attribute: a free type takes it; a taken type keeps its
    // converter when conv may be replaced, and is taken over by conv otherwise.
    void Register(std::shared_ptr<ICustomConvert> conv, const CustomConvertAttribute& attribute);
    // The converter registered for the type, or null.
    ICustomConvert* Find(std::type_index type) const;
    // The converter of a property's type: its own, else for an enumeration the one of AnyEnum.
    ICustomConvert* FindFor(std::type_index type, bool isEnum) const;

    // The registry the reader uses: the game's converters, built once on first use.
    static ConvertRegistry& Global();

private:
    std::unordered_map<std::type_index, std::shared_ptr<ICustomConvert>> m_customConvert;
};

// A converter class of the game: default-constructible, with a static ConvertAttribute().
struct ConverterEntry {
    std::function<std::shared_ptr<ICustomConvert>()> make;
    CustomConvertAttribute attribute;

    template <typename C> static ConverterEntry Of() {
        return {[] { return std::make_shared<C>(); }, C::ConvertAttribute()};
    }
};

// Every converter class the game ships, in the order they are registered.
std::vector<ConverterEntry> GameConverters();

// Names of enumerations and of value types, for conversion and for the messages of the reader.
class TypeRegistry {
public:
    struct EnumInfo {
        std::string name;
        std::vector<EnumEntry> entries;
        std::function<std::any(int64_t)> box;
        int64_t min;
        int64_t max;
    };

    template <NamedEnum E> static void RegisterEnum() {
        auto& enums = Enums();
        std::type_index key(typeid(E));
        if (enums.contains(key))
            return;
        EnumInfo info;
        info.name = std::string(EnumTypeName(E{}));
        for (const auto& e : EnumEntries(E{}))
            info.entries.push_back(e);
        info.box = [](int64_t v) { return std::any(static_cast<E>(v)); };
        using U = std::underlying_type_t<E>;
        info.min = static_cast<int64_t>(std::numeric_limits<U>::min());
        if constexpr (std::is_same_v<U, uint64_t>)
            info.max = std::numeric_limits<int64_t>::max();
        else
            info.max = static_cast<int64_t>(std::numeric_limits<U>::max());
        enums.emplace(key, std::move(info));
        RegisterName(key, std::string(EnumTypeName(E{})));
    }
    static const EnumInfo* FindEnum(std::type_index type);

    static void RegisterName(std::type_index type, std::string name);
    // The registered name of the type, else the compiler's name for it.
    static std::string FullName(std::type_index type);

private:
    static std::unordered_map<std::type_index, EnumInfo>& Enums();
};

} // namespace CsvHandle
