#pragma once
#include <string_view>
#include <vector>

#include "game/data/CsvHelper.h"
#include "game/data/ITable.h"

// Coin costs of unit upgrades by level (CSV/UpgradeCostModel, keyed by level). The row of level -1 is the
// class row: its cells name the cost class of each column.
class UpgradeCostModel : public Tessel::Table::ITable {
public:
    static constexpr std::string_view CLASS_NAME = "UpgradeCostModel";
    static constexpr int CLASS_ROW_LEVEL = -1;
    // The price of an upgrade nobody can buy: an unknown class or a level without a row.
    static constexpr int NO_COST = 99999999;

    int level = 0;
    std::vector<int> cost;

    Tessel::Table::TableKey Key() const override { return level; }

    // The cost in the column whose class-row cell is classId (class row of the registered table).
    int GetCost(int classId) const;
    int GetCost(int classId, const UpgradeCostModel* classRow) const;

    static void CsvColumns(CsvHandle::Columns<UpgradeCostModel>& c) {
        c.Column("level", &UpgradeCostModel::level);
        c.Column("cost", &UpgradeCostModel::cost).Params();
    }
};
