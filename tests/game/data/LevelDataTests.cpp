/*
 * Checks how level rows turn into wave groups: a cell such as 5,20001,3 becomes a WavePosData, and
 * OnTableLoaded then drops groups whose unit is unknown or has no attributes at its level.
 * BindAllTables has to run first wherever the unit tables are consulted, and the last test shows
 * what happens when it has not.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "TableFixture.h"
#include "game/data/TableBindings.h"
#include "game/data/WavePosData.h"
#include "support/LogCapture.h"

using namespace Tessel::Table;
using ::testing::HasSubstr;

using LevelData = data_tests::TableFixture;

TEST_F(LevelData, GroupCellsConvert) {
    BindAllTables();
    struct Case {
        const char* cell;
        int count;
        int heroId;
        int lv;
        float nextInterval;
        bool isBoss;
    };
    // Count, unit id and level are required and the pause is optional; without it nextInterval is
    // -1, which differs from a written pause of 0. An empty cell is a group of count 0, not an
    // error.
    const std::vector<Case> cases = {
        {"5,20001,3", 5, 20001, 3, -1, false},
        {"1,40002,10,4.5", 1, 40002, 10, 4.5f, true},
        {" 2 , 30002 , 7 , 0 ", 2, 30002, 7, 0, false},
        {"", 0, 0, 0, -1, false},
    };
    WavePosData converter;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        auto group = std::any_cast<WavePosData>(converter.Parse(typeid(WavePosData), c.cell));
        EXPECT_EQ(group.count, c.count);
        EXPECT_EQ(group.data.heroId, c.heroId);
        EXPECT_EQ(group.data.heroLv, c.lv);
        EXPECT_FLOAT_EQ(group.nextInterval, c.nextInterval);
        EXPECT_EQ(group.isBoss, c.isBoss);
    }
    auto boss = std::any_cast<WavePosData>(converter.Parse(typeid(WavePosData), "1,40002,10,4.5"));
    // Level 10 means nine steps above the first, so 1000 + 9 * 100 = 1900.
    EXPECT_FLOAT_EQ(boss.data.battleData.hp, 1000 + 9 * 100) << "a boss grows linearly";
    EXPECT_EQ(boss.data.soldierModel, Table<SoldierModel>::Ins()->GetModel(40002));

    for (const char* bad : {"5,20001", "x,20001,3", "5,,3", "1,20001,3,soon"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(converter.Parse(typeid(WavePosData), bad), CsvHandle::ConvertError);
    }
}

TEST_F(LevelData, LevelRowsUnknownUnitsAndBadGroups) {
    // Captures before binding, because the messages checked below are logged while the tables
    // load.
    LogCapture log;
    BindAllTables();
    auto levels = Table<LevelDataModel>::Ins();

    auto level12 = levels->GetModel(12);
    ASSERT_NE(level12, nullptr);
    EXPECT_EQ(level12->data.size(), 3u) << "trailing empty cells are not groups";

    // Level 2: a group, an empty cell, an unknown unit, a group with a pause.
    auto level2 = levels->GetModel(2);
    ASSERT_NE(level2, nullptr);
    // Four cells were given and the unknown unit is removed, so the group with the pause moves up
    // to index 2, while the empty cell stays. The message still counts by the original cell, hence
    // group 3.
    ASSERT_EQ(level2->data.size(), 3u);
    EXPECT_EQ(level2->data[0].count, 5);
    EXPECT_EQ(level2->data[1].count, 0);
    EXPECT_FLOAT_EQ(level2->data[1].nextInterval, -1);
    EXPECT_EQ(level2->data[2].data.heroId, 20001);
    EXPECT_FLOAT_EQ(level2->data[2].nextInterval, 1.5f);
    EXPECT_THAT(log.Text(), HasSubstr("Levels/LevelDataModel: level 2, group 3: unknown unit id 99999"));

    // Level 3: a malformed group is logged where it stands and left empty.
    auto level3 = levels->GetModel(3);
    ASSERT_NE(level3, nullptr);
    ASSERT_EQ(level3->data.size(), 1u);
    EXPECT_EQ(level3->data[0].count, 0);
    EXPECT_THAT(log.Text(), HasSubstr("WavePosData\n2,20001,x\n"));
    EXPECT_THAT(log.Text(), HasSubstr("(table Levels/LevelDataModel, line 4, column data)"));
}

TEST_F(LevelData, GroupsWithoutAttributesAtTheirLevelAreSkipped) {
    BindAllTables();
    LogCapture log;
    // Unit 1 has no row at level 4 and no formula.
    auto rows = CsvHandle::CsvHelper::ReadContent<LevelDataModel>("level,data\n7,\"1,1,4\",\"1,1,3\"\n", '#');
    LevelDataModel::OnTableLoaded(rows, "Levels/Test");
    ASSERT_EQ(rows.size(), 1u);
    // The first group asks for level 4 and the second for level 3, so one is dropped and the
    // survivor has heroLv 3.
    ASSERT_EQ(rows[0].data.size(), 1u);
    EXPECT_EQ(rows[0].data[0].data.heroLv, 3);
    EXPECT_THAT(log.Text(), HasSubstr("level 7, group 1: unit 1 has no attributes at level 4"));
}

TEST_F(LevelData, WithoutUnitTablesNothingIsDropped) {
    auto rows = CsvHandle::CsvHelper::ReadContent<LevelDataModel>("level,data\n1,\"1,99999,1\"\n", '#');
    LevelDataModel::OnTableLoaded(rows, "Levels/Test");
    // Unit 99999 cannot be judged unknown while there is no unit table, so its group stays.
    ASSERT_EQ(rows[0].data.size(), 1u);
}
