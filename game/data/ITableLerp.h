#pragma once
#include <memory>
#include <unordered_map>

#include "game/data/ITable.h"

namespace Tessel::Table {

// Implemented by a model type that can answer for keys without a row of their own.
template <typename T> class ITableLerp {
public:
    using KeyMap = std::unordered_map<TableKey, std::shared_ptr<T>, TableKeyHash>;
    virtual ~ITableLerp() = default;
    // o_dic: the table's keys that occur in exactly one row; o_key: the requested key.
    virtual std::shared_ptr<T> Lerp(const KeyMap& o_dic, const TableKey& o_key) const = 0;
};

} // namespace Tessel::Table
