/*
 * Checks the generic table class: how rows are indexed by key, how keys compare, what a missing
 * resource leaves behind, and how tables are registered and found. Most lookups run on KeyRow, a
 * two-column row type defined here, so they don't depend on a game model. The registration tests
 * call BindAllTables and then sample a known fixture row from each table. All of them use the
 * shared fixture, which supplies the content folder and an empty registry.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "TableFixture.h"
#include "game/data/BuildingType.h"
#include "game/data/TableBindings.h"
#include "support/LogCapture.h"

using namespace Tessel::Table;

namespace {

// Smallest row type the table can load: CsvColumns ties header names to fields, and Key supplies
// the value under which a row is indexed.
struct KeyRow : ITable {
    static constexpr std::string_view CLASS_NAME = "KeyRow";
    int id = 0;
    std::string text;
    TableKey Key() const override { return id; }
    static void CsvColumns(CsvHandle::Columns<KeyRow>& c) {
        c.Column("id", &KeyRow::id);
        c.Column("text", &KeyRow::text);
    }
};

// Reduces rows to their text, so that a failed comparison prints contents and order rather than
// pointers.
std::vector<std::string> Texts(const std::vector<std::shared_ptr<KeyRow>>& rows) {
    std::vector<std::string> out;
    for (const auto& r : rows)
        out.push_back(r->text);
    return out;
}

} // namespace

using TableLookups = data_tests::TableFixture;

// The four rows are a (id 1), b and c (both id 2) and d (id 3). Keys that occur once are found
// through key2T, repeated ones only through key2TList, and the last two checks pin that split.
// GetModel gives null for id 2 instead of picking one of its rows, while GetAllModel works for
// both kinds.
TEST_F(TableLookups, SingleAndRepeatedKeys) {
    Table<KeyRow> table("Keys");
    ASSERT_TRUE(table.Data.has_value());
    EXPECT_EQ(table.Data->size(), 4u);
    EXPECT_EQ(table.GetModel(2), nullptr) << "a repeated key is not found by GetModel";
    EXPECT_THAT(Texts(table.GetAllModel(2)), ::testing::ElementsAre("b", "c"));
    ASSERT_NE(table.GetModel(1), nullptr);
    EXPECT_EQ(table.GetModel(1)->text, "a");
    EXPECT_EQ(table.GetModel(3)->text, "d");
    EXPECT_THAT(Texts(table.GetAllModel(3)), ::testing::ElementsAre("d"));
    EXPECT_TRUE(table.GetAllModel(9).empty());
    // The full list isn't in id order: rows with a single key come first (a, d), then the rows of
    // repeated keys (b, c). The filtered call keeps this order, which is why d precedes b.
    EXPECT_THAT(Texts(table.GetAllModel()), ::testing::ElementsAre("a", "d", "b", "c"));
    EXPECT_THAT(Texts(table.GetAllModel([](const KeyRow& r) { return r.text != "a" && r.text != "c"; })),
                ::testing::ElementsAre("d", "b"));
    EXPECT_FALSE(table.key2T.contains(2));
    EXPECT_FALSE(table.key2TList.contains(1));
}

TEST_F(TableLookups, KeysCompareByValue) {
    const std::string made = std::to_string(30002) + "_" + std::to_string(2);
    EXPECT_EQ(TableKey(made), TableKey("30002_2"));
    EXPECT_EQ(TableKey(7), TableKey(3 + 4));
    EXPECT_EQ(TableKeyHash()(TableKey(made)), TableKeyHash()(TableKey("30002_2")));
    // The kind of value is part of a key: the number 7, the text "7" and an enum with the value 7
    // are different keys. A lookup must therefore use the same type that the row's Key() returns.
    EXPECT_NE(TableKey(7), TableKey("7"));
    EXPECT_NE(TableKey(BuildingType::GoldMine), TableKey(101));
    EXPECT_EQ(TableKey(BuildingType::GoldMine), TableKey(static_cast<BuildingType>(101)));

    Table_SoldierAttribute steps;
    EXPECT_NE(steps.GetModel(TableKey(made)), nullptr) << "a text key built elsewhere finds its row";
}

TEST_F(TableLookups, MissingResourceGivesAnEmptyTable) {
    LogCapture log;
    Table<KeyRow> missing("Nowhere");
    EXPECT_FALSE(missing.Data.has_value());
    EXPECT_EQ(missing.GetModel(1), nullptr);
    EXPECT_TRUE(missing.GetAllModel(1).empty());
    EXPECT_TRUE(missing.GetAllModel().empty());
    // The log has to name both the resource path and the row class, so that a missing table can be
    // traced from the message.
    EXPECT_THAT(log.Text(), ::testing::HasSubstr("Nowhere/KeyRow"));

    Table<KeyRow> noPath("");
    EXPECT_FALSE(noPath.Data.has_value());
}

// SetUp left the registry empty, so the first lookup gives null. Binding one table type must not
// make another one available, as the last check shows.
TEST_F(TableLookups, InsFindsTheRegisteredInstanceOnly) {
    EXPECT_EQ(Table<SoldierModel>::Ins(), nullptr);
    auto table = Register(std::make_shared<Table<SoldierModel>>());
    EXPECT_EQ(Table<SoldierModel>::Ins(), table);
    EXPECT_EQ(Table<SoldierModel>::Ins()->GetModel(30002)->name, "Archon");
    EXPECT_EQ(Table<AutoBattleModel>::Ins(), nullptr);
}

TEST_F(TableLookups, BindAllTablesRegistersEveryTableFromItsResource) {
    BindAllTables();
    EXPECT_EQ(Table<HeroSkillModel>::Ins()->GetModel(101)->name, "Rain");
    EXPECT_EQ(Table<PlayerExpModel>::Ins()->GetModel(3)->exp, 250);
    EXPECT_EQ(Table<AttributeModel>::Ins()->GetModel(9)->attributeType, AttributeType::ArcherDamage);
    EXPECT_EQ(Table<UpgradeCostModel>::Ins()->GetModel(-1)->cost, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Table<AutoBattleModel>::Ins()->GetModel(25)->gem, 3);
    EXPECT_EQ(Table<SoldierModel>::Ins()->GetModel(1)->name, "Wall");
    EXPECT_EQ(Table<SoldierAttCalModel>::Ins()->GetModel(30002)->maxLevel, 30);
    EXPECT_EQ(Table_SoldierAttribute::Ins()->GetModel(1, 2)->hp, 1200);
    EXPECT_EQ(Table<GuardHouseUnlockModel>::Ins()->GetModel("1_20001")->count, 2);
    EXPECT_EQ(Table<GoldMineTileModel>::Ins()->name, "GoldMine");
    EXPECT_EQ(Table<GoldMineTileModel>::Ins()->GetModel(2)->workersCount, 4);
    EXPECT_EQ(Table<WallBuildingModel>::Ins()->path, "CSV/BuildingTileModel");
    EXPECT_EQ(Table<WallBuildingModel>::Ins()->GetModel(5)->gridCount, 4);
    // The level table is built last, so its groups already carry the unit numbers.
    auto level1 = Table<LevelDataModel>::Ins()->GetModel(1);
    ASSERT_NE(level1, nullptr);
    ASSERT_EQ(level1->data.size(), 2u);
    ASSERT_NE(level1->data[0].data.soldierModel, nullptr);
    // Compares pointers, not contents: the level data refers to the very row held by the soldier
    // table.
    EXPECT_EQ(level1->data[0].data.soldierModel, Table<SoldierModel>::Ins()->GetModel(20001));
}

// With an existing but empty folder each load fails, yet the tables checked here are still
// registered. Callers then get a table without data, whose lookups give null or 0, instead of a
// null Ins().
TEST_F(TableLookups, BindAllTablesGoesOnWithoutContent) {
    const auto empty = std::filesystem::path(::testing::TempDir()) / "no_tables_here";
    std::filesystem::create_directories(empty);
    engine::Application::SetContentPath(empty.string());
    BindAllTables();
    ASSERT_NE(Table<LevelDataModel>::Ins(), nullptr);
    EXPECT_FALSE(Table<LevelDataModel>::Ins()->Data.has_value());
    EXPECT_EQ(Table<SoldierModel>::Ins()->GetModel(1), nullptr);
    EXPECT_EQ(Table_SoldierAttribute::Ins()->GetModel(1, 1), nullptr);
    EXPECT_EQ(Table_SoldierAttribute::Ins()->MaxLvByID(1), 0);
}
