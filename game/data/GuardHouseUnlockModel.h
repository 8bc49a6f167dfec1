/*
 * Describes a table row that gives a count for a level and soldier pair, found by one text key
 * built from both numbers.
 */
#pragma once
#include <string>
#include <string_view>

#include "game/data/CsvHelper.h"
#include "game/data/ITable.h"

// Guardhouse unlocks by level and soldier (CSV/GuardHouseUnlockModel, keyed by "level_soldierId").
class GuardHouseUnlockModel : public Tessel::Table::ITable {
public:
    static constexpr std::string_view CLASS_NAME = "GuardHouseUnlockModel";

    int level = 0;
    int soldierId = 0;
    int count = 0;

    Tessel::Table::TableKey Key() const override {
        // Level 3 with soldier 20001 gives "3_20001"; the underscore keeps level 1, soldier 23
        // apart from level 12, soldier 3.
        return std::to_string(level) + "_" + std::to_string(soldierId);
    }

    static void CsvColumns(CsvHandle::Columns<GuardHouseUnlockModel>& c) {
        c.Column("level", &GuardHouseUnlockModel::level);
        c.Column("soldierId", &GuardHouseUnlockModel::soldierId);
        c.Column("count", &GuardHouseUnlockModel::count);
    }
};
