/*
 * Computes the hash and the text of a table key from whichever alternative its variant holds.
 */
#include "game/data/ITable.h"

namespace Tessel::Table {

size_t TableKey::Hash() const {
    return std::visit(
        [this](const auto& v) -> size_t {
            using V = std::decay_t<decltype(v)>;
            // Mixing in the alternative's index helps keep an integer 5 and an enumeration value 5
            // in different buckets.
            const size_t kind = m_value.index() * 0x9e3779b97f4a7c15ull;
            if constexpr (std::is_same_v<V, EnumValue>)
                return kind ^ v.type.hash_code() ^ std::hash<int64_t>()(v.value);
            else
                return kind ^ std::hash<V>()(v);
        },
        m_value);
}

std::string TableKey::ToString() const {
    return std::visit(
        [](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            // The kind of key is lost here: integer 2, text "2" and an enumeration value of 2 all
            // give "2".
            if constexpr (std::is_same_v<V, int32_t>)
                return std::to_string(v);
            else if constexpr (std::is_same_v<V, std::string>)
                return v;
            else
                return std::to_string(v.value);
        },
        m_value);
}

} // namespace Tessel::Table
