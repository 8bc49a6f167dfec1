#pragma once
#include <memory>
#include <string>
#include <unordered_map>

#include "game/data/SoldierAttStepModel.h"
#include "game/data/Table.h"

namespace Tessel::Table {

// The unit attribute table: explicit rows by unit and level, and for levels without a row the unit's
// growth formula, or its top explicit level.
class Table_SoldierAttribute : public Table<SoldierAttStepModel> {
public:
    Table_SoldierAttribute() = default;
    explicit Table_SoldierAttribute(std::string path) : Table(std::move(path)) {}
    Table_SoldierAttribute(std::string path, std::string name) : Table(std::move(path), std::move(name)) {}

    static std::shared_ptr<Table_SoldierAttribute> Ins() {
        return Tessel::Bind::Binder::GetInstance<Table_SoldierAttribute>();
    }

    using Table::GetModel;
    // The attributes of unit id at level lv, or null. Results are kept under the requested key.
    std::shared_ptr<SoldierAttStepModel> GetModel(int id, int lv) const;
    // The unit's highest level: its formula's maxLevel, else its highest explicit level (0 when none).
    int MaxLvByID(int id) const;

private:
    mutable std::unordered_map<std::string, std::shared_ptr<SoldierAttStepModel>> m_results;
    mutable std::unordered_map<int, int> m_maxExplicitLevel;
    mutable bool m_maxExplicitBuilt = false;
    mutable int m_depth = 0;
};

} // namespace Tessel::Table
