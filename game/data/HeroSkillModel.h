/*
 * Carries the texts and numbers of one skill from a table row to whoever looks it up by its
 * integer id. The main value and the sub value have the same shape: a start, an amount to add, a
 * maximum and a format type. The class stores these figures without combining them or applying the
 * maximum.
 */
#pragma once
#include <string>
#include <string_view>

#include "game/data/CsvHelper.h"
#include "game/data/ITable.h"
#include "game/data/ValueFormatType.h"

// One hero skill (CSV/HeroSkillModel, keyed by id); a hero's SoldierModel.skillId points here.
class HeroSkillModel : public Tessel::Table::ITable {
public:
    static constexpr std::string_view CLASS_NAME = "HeroSkillModel";

    // Each row starts as a value-initialised model, so a field that no cell sets keeps the initial
    // value given here.
    int id = 0;
    std::string name;
    std::string description;
    int cd = 0;
    float startMpCost = 0;
    float mpCostAdd = 0;
    float startValue = 0;
    float valueAdd = 0;
    float valueMax = 0;
    ValueFormatType valueType = ValueFormatType::None;
    float startSubValue = 0;
    float subValueAdd = 0;
    float subValueMax = 0;
    ValueFormatType subValueType = ValueFormatType::None;

    Tessel::Table::TableKey Key() const override { return id; }

    static void CsvColumns(CsvHandle::Columns<HeroSkillModel>& c) {
        // These strings are matched with the table's header, so changing one detaches its field
        // from the column.
        c.Column("id", &HeroSkillModel::id);
        c.Column("name", &HeroSkillModel::name);
        c.Column("description", &HeroSkillModel::description);
        c.Column("cd", &HeroSkillModel::cd);
        c.Column("startMpCost", &HeroSkillModel::startMpCost);
        c.Column("mpCostAdd", &HeroSkillModel::mpCostAdd);
        c.Column("startValue", &HeroSkillModel::startValue);
        c.Column("valueAdd", &HeroSkillModel::valueAdd);
        c.Column("valueMax", &HeroSkillModel::valueMax);
        c.Column("valueType", &HeroSkillModel::valueType);
        c.Column("startSubValue", &HeroSkillModel::startSubValue);
        c.Column("subValueAdd", &HeroSkillModel::subValueAdd);
        c.Column("subValueMax", &HeroSkillModel::subValueMax);
        c.Column("subValueType", &HeroSkillModel::subValueType);
    }
};
