#pragma once
#include <memory>
#include <string_view>

#include "game/data/CsvHelper.h"
#include "game/data/ITable.h"
#include "game/data/ITableLerp.h"

// The deployment slots open at a castle wall level (CSV/BuildingTileModel/Wall, keyed by lv). The wall
// building names it as its nested Model. A level without a row takes the row below it.
class WallBuildingModel : public Tessel::Table::ITable, public Tessel::Table::ITableLerp<WallBuildingModel> {
public:
    static constexpr std::string_view CLASS_NAME = "Model";

    int lv = 0;
    int gridCount = 0;

    Tessel::Table::TableKey Key() const override { return lv; }

    // The row of the wall level, else a new model of that level with the grid count of the highest row
    // below it; nothing when no row lies below.
    std::shared_ptr<WallBuildingModel> Lerp(const KeyMap& o_dic,
                                            const Tessel::Table::TableKey& o_key) const override;

    static void CsvColumns(CsvHandle::Columns<WallBuildingModel>& c) {
        c.Column("lv", &WallBuildingModel::lv);
        c.Column("gridCount", &WallBuildingModel::gridCount);
    }
};
