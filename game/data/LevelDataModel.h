#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "game/data/CsvHelper.h"
#include "game/data/ITable.h"
#include "game/data/WavePosData.h"

// The enemy groups of one defend level in spawn order (Levels/LevelDataModel, keyed by level).
class LevelDataModel : public Tessel::Table::ITable {
public:
    static constexpr std::string_view CLASS_NAME = "LevelDataModel";

    int level = 0;
    std::vector<WavePosData> data;

    Tessel::Table::TableKey Key() const override { return level; }

    static void CsvColumns(CsvHandle::Columns<LevelDataModel>& c) {
        c.Column("level", &LevelDataModel::level);
        c.Column("data", &LevelDataModel::data).Params();
    }

    // Once the unit tables are registered, a group whose unit has no model or no attributes at its level
    // is reported with its level and left out, so the battle never creates a unit without numbers.
    static void OnTableLoaded(std::vector<LevelDataModel>& rows, const std::string& resource);
};
