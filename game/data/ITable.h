#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <variant>

namespace Tessel::Table {

// The key of a table row: a 32-bit integer, a text or an enumeration value. Keys are compared by value;
// an enumeration value equals only a value of the same enumeration.
class TableKey {
public:
    TableKey(int32_t v) : m_value(v) {}
    TableKey(std::string v) : m_value(std::move(v)) {}
    TableKey(const char* v) : m_value(std::string(v)) {}
    template <typename E>
    requires std::is_enum_v<E> TableKey(E e) : m_value(EnumValue{typeid(E), static_cast<int64_t>(e)}) {}

    // The integer of an integer key.
    std::optional<int32_t> AsInt() const {
        if (auto* v = std::get_if<int32_t>(&m_value))
            return *v;
        return std::nullopt;
    }
    const std::string* AsText() const { return std::get_if<std::string>(&m_value); }

    bool operator==(const TableKey&) const = default;
    size_t Hash() const;
    std::string ToString() const;

private:
    struct EnumValue {
        std::type_index type;
        int64_t value;
        bool operator==(const EnumValue&) const = default;
    };
    std::variant<int32_t, std::string, EnumValue> m_value;
};

struct TableKeyHash {
    size_t operator()(const TableKey& k) const { return k.Hash(); }
};

// Implemented by every model type of a table.
class ITable {
public:
    virtual ~ITable() = default;
    virtual TableKey Key() const = 0;
};

} // namespace Tessel::Table
