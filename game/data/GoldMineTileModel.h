#pragma once
#include <string_view>

#include "game/data/CsvHelper.h"
#include "game/data/ITable.h"

// One level of the gold mine (CSV/BuildingTileModel/GoldMine, keyed by lv). The gold mine tile names it
// as its nested Model.
class GoldMineTileModel : public Tessel::Table::ITable {
public:
    static constexpr std::string_view CLASS_NAME = "Model";

    int lv = 0;
    // Workers at this level; the table's column is "count".
    int workersCount = 0;
    // Coins one delivery brings.
    int income = 0;
    // Most coins collected while the player is away.
    int maxCapacity = 0;
    // Contracts and diamonds needed to upgrade to the next level.
    int contractNum = 0;
    int cost = 0;

    // Coins the mine earns in an hour: workers x income x 400, truncated.
    int coinByHour() const;

    Tessel::Table::TableKey Key() const override { return lv; }

    static void CsvColumns(CsvHandle::Columns<GoldMineTileModel>& c) {
        c.Column("lv", &GoldMineTileModel::lv);
        c.Column("workersCount", &GoldMineTileModel::workersCount).WriteValue("count");
        c.Column("income", &GoldMineTileModel::income);
        c.Column("maxCapacity", &GoldMineTileModel::maxCapacity);
        c.Column("contractNum", &GoldMineTileModel::contractNum);
        c.Column("cost", &GoldMineTileModel::cost);
    }
};
