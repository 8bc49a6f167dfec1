/*
 * Checks what the progression tables give beyond plain cells: hourly coins, the grid count of a
 * wall level that has no row, and enumeration columns.
 */
#include <gtest/gtest.h>

#include "TableFixture.h"
#include "game/data/TableBindings.h"

using namespace Tessel::Table;

using ProgressionTables = data_tests::TableFixture;

TEST(GoldMine, CoinByHour) {
    struct Case {
        int workers, income, perHour;
    };
    // The result is workers times income times 400, so 3 x 5 gives 6000 and 7 x 13 gives 36400.
    // The last case would be 4,000,000,000,000 and is held at INT32_MAX instead of wrapping.
    const std::vector<Case> cases = {
        {3, 5, 6000}, {0, 50, 0}, {1, 1, 400}, {7, 13, 36400}, {100000, 100000, INT32_MAX}};
    for (const auto& c : cases) {
        GoldMineTileModel m;
        m.workersCount = c.workers;
        m.income = c.income;
        EXPECT_EQ(m.coinByHour(), c.perHour) << c.workers << " x " << c.income;
    }
}

TEST(GoldMine, WorkersColumnByEitherName) {
    for (const char* column : {"count", "workersCount"}) {
        SCOPED_TRACE(column);
        auto rows = CsvHandle::CsvHelper::ReadContent<GoldMineTileModel>(
            std::string("lv,") + column + ",income\n1,3,5\n", '#');
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].workersCount, 3);
        EXPECT_EQ(rows[0].coinByHour(), 6000);
    }
}

TEST_F(ProgressionTables, WallGridCountTakesTheRowBelow) {
    Table<WallBuildingModel> wall(TableSetter::Path + "/BuildingTileModel", "Wall");
    struct Case {
        int level;
        bool found;
        int gridCount;
    };
    // A level without its own row takes the grid count of the nearest row below: 7 gives 4 as
    // level 5 does, and 250 gives 6 as level 10 does. The model still reports the level asked for.
    // Levels 0 and -3 lie below the first row and give null.
    const std::vector<Case> cases = {{0, false, 0}, {1, true, 2},  {4, true, 2},   {5, true, 4},
                                     {7, true, 4},  {10, true, 6}, {250, true, 6}, {-3, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        auto m = wall.GetModel(c.level);
        ASSERT_EQ(m != nullptr, c.found);
        if (m) {
            EXPECT_EQ(m->lv, c.level);
            EXPECT_EQ(m->gridCount, c.gridCount);
        }
    }
    EXPECT_EQ(wall.GetModel(10), wall.GetModel(10)) << "a level with a row gives the row itself";
    // A fresh object is made for each such call, so callers must not rely on pointer identity.
    EXPECT_NE(wall.GetModel(7), wall.GetModel(7)) << "interpolated models are not stored";
    EXPECT_EQ(wall.GetModel("7"), nullptr) << "a text key is not a wall level";
}

TEST_F(ProgressionTables, SkillsAndAttributesReadTheirEnumerations) {
    BindAllTables();
    auto skill = Table<HeroSkillModel>::Ins()->GetModel(101);
    ASSERT_NE(skill, nullptr);
    EXPECT_EQ(skill->description, "Arrows fall, hard");
    EXPECT_EQ(skill->valueType, ValueFormatType::Percentage);
    EXPECT_EQ(skill->subValueType, ValueFormatType::NegativeSecond);
    EXPECT_FLOAT_EQ(skill->valueMax, 500);
    auto bow = Table<AttributeModel>::Ins()->GetModel(9);
    EXPECT_EQ(bow->useType, AttributeUseType::Weapon);
    EXPECT_EQ(bow->valueType, ValueFormatType::Percentage);
    EXPECT_EQ(Table<AttributeModel>::Ins()->GetAllModel().front()->id, 1) << "rows keep file order";
}
