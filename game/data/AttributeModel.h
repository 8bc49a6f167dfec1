/*
 * Describes one row of a table and how its columns reach the members. The column list ties header
 * names to member pointers, and the reader converts each cell by the member's type before storing
 * it. Key hands the row's id to the table code.
 */
#pragma once
#include <string>
#include <string_view>

#include "game/data/AttributeType.h"
#include "game/data/AttributeUseType.h"
#include "game/data/CsvHelper.h"
#include "game/data/ITable.h"
#include "game/data/ValueFormatType.h"

// One talent or gear piece (CSV/AttributeModel, keyed by id). The first eight rows are the talents.
class AttributeModel : public Tessel::Table::ITable {
public:
    static constexpr std::string_view CLASS_NAME = "AttributeModel";

    // The initializers stand when the table's header lacks the column, because filling touches
    // mapped columns only.
    int id = 0;
    std::string name;
    std::string description;
    AttributeType attributeType = AttributeType::BonusGold;
    AttributeUseType useType = AttributeUseType::Talent;
    float startValue = 0;
    float valueAdded = 0;
    ValueFormatType valueType = ValueFormatType::None;
    // Price at levels 0 and 1, and what each further level adds.
    int startCost = 0;
    int costAdded = 0;

    Tessel::Table::TableKey Key() const override { return id; }

    // Header text is compared exactly, letter case included, so a string changed here must change
    // in the table's header too.
    static void CsvColumns(CsvHandle::Columns<AttributeModel>& c) {
        c.Column("id", &AttributeModel::id);
        c.Column("name", &AttributeModel::name);
        c.Column("description", &AttributeModel::description);
        c.Column("attributeType", &AttributeModel::attributeType);
        c.Column("useType", &AttributeModel::useType);
        c.Column("startValue", &AttributeModel::startValue);
        c.Column("valueAdded", &AttributeModel::valueAdded);
        c.Column("valueType", &AttributeModel::valueType);
        c.Column("startCost", &AttributeModel::startCost);
        c.Column("costAdded", &AttributeModel::costAdded);
    }
};
