#pragma once
#include <string_view>

#include "game/data/CsvHelper.h"
#include "game/data/ITable.h"

// The price of an automatic battle at a defend level (CSV/AutoBattleModel, keyed by level). The coin
// price is written in at use by the level manager's formula.
class AutoBattleModel : public Tessel::Table::ITable {
public:
    static constexpr std::string_view CLASS_NAME = "AutoBattleModel";

    int level = 0;
    int coin = 0;
    int gem = 0;

    Tessel::Table::TableKey Key() const override { return level; }

    static void CsvColumns(CsvHandle::Columns<AutoBattleModel>& c) {
        c.Column("level", &AutoBattleModel::level);
        c.Column("coin", &AutoBattleModel::coin);
        c.Column("gem", &AutoBattleModel::gem);
    }
};
