#pragma once
#include <string>
#include <string_view>

#include "game/data/CsvHelper.h"
#include "game/data/ITable.h"

// The static description of one unit kind (CSV/SoldierModel, keyed by id).
class SoldierModel : public Tessel::Table::ITable {
public:
    static constexpr std::string_view CLASS_NAME = "SoldierModel";

    int id = 0;
    std::string name;
    std::string prefab;
    std::string des;
    std::string preferTarget;
    std::string attackType;
    // 1 when the table has no such column.
    float atkRange = 1;
    float atkSpeed = 1;
    float runSpeed = 1;
    int skillId = 0;
    // Damage taken is divided by 1 + defence; 0 when the table has no such column.
    float defense = 0;

    Tessel::Table::TableKey Key() const override { return id; }
    bool IsBuilding() const { return id > 10000; }

    static void CsvColumns(CsvHandle::Columns<SoldierModel>& c) {
        c.Column("id", &SoldierModel::id);
        c.Column("name", &SoldierModel::name);
        c.Column("prefab", &SoldierModel::prefab);
        c.Column("des", &SoldierModel::des);
        c.Column("preferTarget", &SoldierModel::preferTarget);
        c.Column("attackType", &SoldierModel::attackType);
        c.Column("atkRange", &SoldierModel::atkRange);
        c.Column("atkSpeed", &SoldierModel::atkSpeed);
        c.Column("runSpeed", &SoldierModel::runSpeed);
        c.Column("skillId", &SoldierModel::skillId);
        c.Column("defense", &SoldierModel::defense);
    }
};
