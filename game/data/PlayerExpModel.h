#pragma once
#include <string_view>

#include "game/data/CsvHelper.h"
#include "game/data/ITable.h"

// Experience needed to reach a player level from the one below (CSV/PlayerExpModel, keyed by level).
class PlayerExpModel : public Tessel::Table::ITable {
public:
    static constexpr std::string_view CLASS_NAME = "PlayerExpModel";

    int level = 0;
    int exp = 0;

    Tessel::Table::TableKey Key() const override { return level; }

    static void CsvColumns(CsvHandle::Columns<PlayerExpModel>& c) {
        c.Column("level", &PlayerExpModel::level);
        c.Column("exp", &PlayerExpModel::exp);
    }
};
