#pragma once
#include <string>
#include <string_view>

#include "game/data/CsvHelper.h"
#include "game/data/ITable.h"

// The explicit attributes of one unit at one level (CSV/SoldierAttStepModel, keyed by "id_level").
class SoldierAttStepModel : public Tessel::Table::ITable {
public:
    static constexpr std::string_view CLASS_NAME = "SoldierAttStepModel";

    int id = 0;
    int level = 0;
    float hp = 0;
    float atk = 0;
    // Experience granted when this unit is killed.
    float exp = 0;
    // Coins granted when this unit is killed.
    float killCoin = 0;
    // Coins to upgrade from this level to the next.
    int upgradeCost = 0;

    static std::string KeyOf(int id, int level) { return std::to_string(id) + "_" + std::to_string(level); }
    Tessel::Table::TableKey Key() const override { return KeyOf(id, level); }

    static void CsvColumns(CsvHandle::Columns<SoldierAttStepModel>& c) {
        c.Column("id", &SoldierAttStepModel::id);
        c.Column("level", &SoldierAttStepModel::level);
        c.Column("hp", &SoldierAttStepModel::hp);
        c.Column("atk", &SoldierAttStepModel::atk);
        c.Column("exp", &SoldierAttStepModel::exp);
        c.Column("killCoin", &SoldierAttStepModel::killCoin);
        c.Column("upgradeCost", &SoldierAttStepModel::upgradeCost);
    }
};
