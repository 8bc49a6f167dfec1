#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "game/data/ConvertRegistry.h"

namespace CsvHandle {

// One readable property of a model type: how a converted cell reaches it.
struct PropertyInfo {
    std::string name;
    std::type_index type = typeid(void);
    bool isEnum = false;
    bool isArray = false;
    std::type_index elementType = typeid(void);
    bool elementIsEnum = false;
    bool params = false;
    bool nonWrite = false;
    // Assigns a converted value; nothing (an empty any) assigns the zero value. Throws std::bad_any_cast
    // when the value is not of the property's type.
    std::function<void(void* model, std::any&& value)> set;
    // Arrays: assigns one element per value (nothing -> zero element). Returns the positions whose value
    // was not of the element type; those elements are left zero.
    std::function<std::vector<size_t>(void* model, std::vector<std::any>&& values)> setArray;
};

// A column name given to a property that differs from the property's own name.
struct WriteValueAttribute {
    size_t m_property; // index into Refect::Property
    std::string m_name;
};

// The property map of one model type.
struct Refect {
    std::string typeName;
    std::vector<PropertyInfo> Property; // readable properties, in declaration order
    std::vector<WriteValueAttribute> PropertyName;
    bool hasParams = false;
};

namespace detail {
template <typename M> struct ArrayOf { static constexpr bool value = false; };
template <typename E, typename A> struct ArrayOf<std::vector<E, A>> {
    static constexpr bool value = true;
    using Element = E;
};

template <typename M> void RegisterIfEnum() {
    if constexpr (std::is_enum_v<M>) {
        static_assert(NamedEnum<M>, "an enumeration column needs EnumEntries and EnumTypeName");
        TypeRegistry::RegisterEnum<M>();
    }
}
} // namespace detail

// The column description a model type gives once, in its static CsvColumns(Columns<T>&):
//   c.Column("id", &SoldierModel::id);
//   c.Column("workersCount", &Model::workersCount).WriteValue("count");
//   c.Column("cost", &UpgradeCostModel::cost).Params();
template <typename T> class Columns {
public:
    class Ref {
    public:
        // The column name used in tables instead of the property's own name.
        Ref& WriteValue(std::string columnName) {
            m_owner->m_writeNames.emplace_back(m_index, std::move(columnName));
            return *this;
        }
        // Keeps the property out of reading.
        Ref& NonWriteValue() {
            m_owner->m_properties[m_index].nonWrite = true;
            return *this;
        }
        // The array property that takes every cell from its column to the end of the row.
        Ref& Params() {
            if (!m_owner->m_properties[m_index].isArray)
                throw std::logic_error("Params column must be an array: " +
                                       m_owner->m_properties[m_index].name);
            m_owner->m_properties[m_index].params = true;
            return *this;
        }

    private:
        friend class Columns;
        Ref(Columns* owner, size_t index) : m_owner(owner), m_index(index) {}
        Columns* m_owner;
        size_t m_index;
    };

    explicit Columns(std::string typeName) : m_typeName(std::move(typeName)) {}

    template <typename M> Ref Column(std::string name, M T::*member) {
        return Setter<M>(std::move(name),
                         [member](T& model, M&& value) { model.*member = std::move(value); });
    }

    // A property written through a function rather than a field.
    template <typename M, typename F> Ref Setter(std::string name, F assign) {
        PropertyInfo p;
        p.name = std::move(name);
        p.type = typeid(M);
        p.isEnum = std::is_enum_v<M>;
        detail::RegisterIfEnum<M>();
        if constexpr (detail::ArrayOf<M>::value) {
            using E = typename detail::ArrayOf<M>::Element;
            detail::RegisterIfEnum<E>();
            p.isArray = true;
            p.elementType = typeid(E);
            p.elementIsEnum = std::is_enum_v<E>;
            p.setArray = [assign](void* model, std::vector<std::any>&& values) {
                std::vector<size_t> failed;
                M array(values.size());
                for (size_t i = 0; i < values.size(); ++i) {
                    if (!values[i].has_value())
                        continue;
                    if (auto* v = std::any_cast<E>(&values[i]))
                        array[i] = std::move(*v);
                    else
                        failed.push_back(i);
                }
                assign(*static_cast<T*>(model), std::move(array));
                return failed;
            };
        }
        p.set = [assign](void* model, std::any&& value) {
            if (!value.has_value()) {
                assign(*static_cast<T*>(model), M{});
                return;
            }
            assign(*static_cast<T*>(model), std::any_cast<M>(std::move(value)));
        };
        m_properties.push_back(std::move(p));
        return Ref(this, m_properties.size() - 1);
    }

    Refect Build() const {
        Refect r;
        r.typeName = m_typeName;
        std::vector<size_t> newIndex(m_properties.size(), SIZE_MAX);
        for (size_t i = 0; i < m_properties.size(); ++i) {
            if (m_properties[i].nonWrite)
                continue;
            newIndex[i] = r.Property.size();
            r.hasParams = r.hasParams || m_properties[i].params;
            r.Property.push_back(m_properties[i]);
        }
        for (const auto& [index, columnName] : m_writeNames)
            if (newIndex[index] != SIZE_MAX)
                r.PropertyName.push_back({newIndex[index], columnName});
        return r;
    }

private:
    std::string m_typeName;
    std::vector<PropertyInfo> m_properties;
    std::vector<std::pair<size_t, std::string>> m_writeNames;
};

} // namespace CsvHandle
