#pragma once
#include <string_view>

#include "game/data/CsvHelper.h"
#include "game/data/ITable.h"

// The growth formula of a unit, used for its levels without an explicit row (CSV/SoldierAttCalModel,
// keyed by id).
class SoldierAttCalModel : public Tessel::Table::ITable {
public:
    static constexpr std::string_view CLASS_NAME = "SoldierAttCalModel";

    int id = 0;
    int maxLevel = 0;
    float initHp = 0;
    float initAtk = 0;
    float initExp = 0;
    float initCoin = 0;
    float hpAdd = 0;
    float atkAdd = 0;
    float expAdd = 0;
    float coinAdd = 0;
    // Column class in the upgrade cost table.
    int upgradeCostClass = 0;

    Tessel::Table::TableKey Key() const override { return id; }

    // The value at a level. Rewards (isBonus) and every unit but enemy soldiers grow linearly; an enemy
    // soldier's strength jumps after level 10, stays flat to level 15 and grows again from 16.
    float GetValueByLevel(float start, float add, int level, bool isBonus) const;
    // The coin cost of the upgrade at this level; levels above 100 cost what level 100 costs.
    int GetUpgradeCost(int level) const;

    static void CsvColumns(CsvHandle::Columns<SoldierAttCalModel>& c) {
        c.Column("id", &SoldierAttCalModel::id);
        c.Column("maxLevel", &SoldierAttCalModel::maxLevel);
        c.Column("initHp", &SoldierAttCalModel::initHp);
        c.Column("initAtk", &SoldierAttCalModel::initAtk);
        c.Column("initExp", &SoldierAttCalModel::initExp);
        c.Column("initCoin", &SoldierAttCalModel::initCoin);
        c.Column("hpAdd", &SoldierAttCalModel::hpAdd);
        c.Column("atkAdd", &SoldierAttCalModel::atkAdd);
        c.Column("expAdd", &SoldierAttCalModel::expAdd);
        c.Column("coinAdd", &SoldierAttCalModel::coinAdd);
        c.Column("upgradeCostClass", &SoldierAttCalModel::upgradeCostClass);
    }
};
