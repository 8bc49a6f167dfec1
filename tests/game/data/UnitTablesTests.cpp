/*
 * Checks the unit data from the bottom up: id ranges, model defaults, the growth formula, the
 * attribute table that combines explicit rows with that formula, upgrade costs, and finally
 * SoldierData assembled from all of these. The tests declared with TEST need no tables. Those on
 * the fixture call BindAllTables first, except the one that checks what happens when the cost
 * table is absent. Expected numbers come from the small fixture tables, so a change to those files
 * has to be matched here.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "TableFixture.h"
#include "game/data/ArmyType.h"
#include "game/data/BuildingType.h"
#include "game/data/IDS.h"
#include "game/data/SoldierData.h"
#include "game/data/TableBindings.h"

using namespace Tessel::Table;

using UnitTables = data_tests::TableFixture;

// Each range is probed at or near its edges, since an off-by-one would show there. Most ranges
// start on the round number, as 20000 is already a monster, but 30000 counts for Hero and not for
// IsHero. IsBuilding likewise starts at 10001, not at 10000.
TEST(UnitIds, RangesAndBuildingTest) {
    struct Case {
        int id;
        bool tower, monster, hero, isHero, boss, summoned;
    };
    const std::vector<Case> cases = {
        {1, false, false, false, false, false, false},     {9999, false, false, false, false, false, false},
        {10000, true, false, false, false, false, false},  {19999, true, false, false, false, false, false},
        {20000, false, true, false, false, false, false},  {29999, false, true, false, false, false, false},
        {30000, false, false, true, false, false, false},  {30001, false, false, true, true, false, false},
        {39999, false, false, true, true, false, false},   {40000, false, false, false, false, true, false},
        {49999, false, false, false, false, true, false},  {50001, false, false, false, false, false, true},
        {60000, false, false, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(IDS::Tower(c.id), c.tower);
        EXPECT_EQ(IDS::IsMonster(c.id), c.monster);
        EXPECT_EQ(IDS::Hero(c.id), c.hero);
        EXPECT_EQ(IDS::IsHero(c.id), c.isHero);
        EXPECT_EQ(IDS::IsBoss(c.id), c.boss);
        EXPECT_EQ(IDS::SummonedUnit(c.id), c.summoned);
    }
    EXPECT_TRUE(IDS::Wall(1) && IDS::WallArcher(2) && IDS::NonRemote(30001) && !IDS::NonRemote(30002));
    SoldierModel m;
    m.id = 10000;
    EXPECT_FALSE(m.IsBuilding());
    m.id = 10001;
    EXPECT_TRUE(m.IsBuilding());
    EXPECT_EQ(CsvHandle::EnumName(ArmyType::Wall), "Wall");
    EXPECT_EQ(CsvHandle::EnumName(BuildingType::GoldMine), "GoldMine");
}

TEST(UnitModels, MissingSpeedColumnsDefaultToOne) {
    // The header names atkRange but neither speed column. A missing column leaves the model's
    // default of 1, while a column that is present with an empty cell is read as 0.
    auto rows = CsvHandle::CsvHelper::ReadContent<SoldierModel>("id,name,atkRange\n5,x,\n", '#');
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].atkRange, 0) << "a present but empty cell is zero";
    EXPECT_EQ(rows[0].atkSpeed, 1);
    EXPECT_EQ(rows[0].runSpeed, 1);
}

// The hero grows linearly, start + (level - 1) * add, so level 17 gives 100 + 16 * 10 = 260. The
// enemy soldier matches this up to level 10, stays at 450 for the tested levels 11 to 15, and from
// 16 on is the linear value plus 350: 250 + 350 = 600 and 590 + 350 = 940. Passing true as the
// last argument selects the linear rule for the enemy as well.
TEST(GrowthFormula, EnemySoldierStrengthBandsAndLinearRewards) {
    SoldierAttCalModel enemy;
    enemy.id = 20001;
    SoldierAttCalModel hero;
    hero.id = 30002;
    struct Case {
        int level;
        float enemyHp;
        float heroHp;
    };
    // start 100, add 10
    const std::vector<Case> cases = {
        {1, 100, 100},  {10, 190, 190}, {11, 450, 200}, {13, 450, 220},
        {15, 450, 240}, {16, 600, 250}, {17, 610, 260}, {50, 940, 590},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_FLOAT_EQ(enemy.GetValueByLevel(100, 10, c.level, false), c.enemyHp);
        EXPECT_FLOAT_EQ(hero.GetValueByLevel(100, 10, c.level, false), c.heroHp);
        EXPECT_FLOAT_EQ(enemy.GetValueByLevel(100, 10, c.level, true), c.heroHp) << "rewards grow linearly";
    }
    // Level 12 lies in the flat band, but a reward ignores the bands: 5 + 11 * 1 = 16.
    EXPECT_FLOAT_EQ(enemy.GetValueByLevel(5, 1, 12, true), 16);
}

TEST_F(UnitTables, AttributesFromRowsFormulaAndTopLevel) {
    BindAllTables();
    auto table = Table_SoldierAttribute::Ins();
    ASSERT_NE(table, nullptr);

    // Formula of hero 30002: atk 10 + 2 per level, maxLevel 30, cost class 2.
    auto lv1 = table->GetModel(30002, 1);
    ASSERT_NE(lv1, nullptr);
    EXPECT_FLOAT_EQ(lv1->atk, 10);
    EXPECT_FLOAT_EQ(lv1->hp, 50);
    EXPECT_EQ(lv1->upgradeCost, 20);
    // Level 1 is the start value, so level 30 adds 29 steps: 10 + 29 * 2 = 68.
    EXPECT_FLOAT_EQ(table->GetModel(30002, 30)->atk, 68);
    // A level above the maximum is answered with the top level's values, and the returned model
    // says 30, not the 35 that was asked for. Callers that need the real level must read it from
    // the result.
    auto lv35 = table->GetModel(30002, 35);
    EXPECT_EQ(lv35->level, 30);
    EXPECT_FLOAT_EQ(lv35->atk, 68);
    EXPECT_EQ(table->GetModel(30002, 35), lv35) << "results are kept under the requested key";
    // The formula would give 50 + 5 = 55 here, so 77 can only come from the row.
    EXPECT_FLOAT_EQ(table->GetModel(30002, 2)->hp, 77) << "an explicit row wins over the formula";
    EXPECT_EQ(table->MaxLvByID(30002), 30);

    // Unit 1 has rows for levels 1, 2, 3 and 5 and no formula.
    EXPECT_FLOAT_EQ(table->GetModel(1, 3)->hp, 1400);
    // A missing level below the top one gives null, and neither neighbour stands in for it. Only
    // levels above the last row fall back, as level 8 does to row 5.
    EXPECT_EQ(table->GetModel(1, 4), nullptr) << "a gap in the explicit rows";
    auto lv8 = table->GetModel(1, 8);
    ASSERT_NE(lv8, nullptr);
    EXPECT_EQ(lv8->level, 5);
    EXPECT_EQ(table->MaxLvByID(1), 5);

    EXPECT_EQ(table->GetModel(777, 1), nullptr);
    EXPECT_EQ(table->MaxLvByID(777), 0);

    // The enemy soldier's numbers by band through the table.
    EXPECT_FLOAT_EQ(table->GetModel(20001, 12)->hp, 450);
    EXPECT_FLOAT_EQ(table->GetModel(20001, 12)->exp, 16);
}

TEST_F(UnitTables, UpgradeCostByClassAndLevel) {
    BindAllTables();
    auto costs = Table<UpgradeCostModel>::Ins();
    auto formulas = Table<SoldierAttCalModel>::Ins();
    auto hero = formulas->GetModel(30002); // class 2
    auto boss = formulas->GetModel(40002); // class 3
    struct Case {
        int level;
        int heroCost;
        int bossCost;
    };
    // Level 150 costs the same as level 100, the highest level used here, whereas level 50 has no
    // entry and gives NO_COST. Hero and boss differ only in their cost class, which selects the
    // value within the level's row.
    const std::vector<Case> cases = {
        {0, 6, 7},         {1, 20, 30},       {2, 21, 31},
        {100, 2000, 3000}, {150, 2000, 3000}, {50, UpgradeCostModel::NO_COST, UpgradeCostModel::NO_COST},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(hero->GetUpgradeCost(c.level), c.heroCost);
        EXPECT_EQ(boss->GetUpgradeCost(c.level), c.bossCost);
    }
    EXPECT_EQ(costs->GetModel(1)->GetCost(9), UpgradeCostModel::NO_COST)
        << "a class missing from the class row";
    EXPECT_EQ(costs->GetModel(1)->GetCost(1), 10);
}

// Nothing is bound in this test, so the formula finds no cost table. It has to answer NO_COST,
// because a cost of 0 would read as a free upgrade.
TEST_F(UnitTables, UpgradeCostWithoutItsTableCannotBePaid) {
    SoldierAttCalModel formula;
    formula.upgradeCostClass = 1;
    EXPECT_EQ(formula.GetUpgradeCost(1), UpgradeCostModel::NO_COST);
}

TEST_F(UnitTables, SoldierDataFromTheTables) {
    BindAllTables();
    SoldierData hero(30002, 30);
    EXPECT_EQ(hero.heroId, 30002);
    EXPECT_EQ(hero.heroLv, 30);
    EXPECT_EQ(hero.soldierModel, Table<SoldierModel>::Ins()->GetModel(30002));
    // Level 30 is 29 steps above the start: 50 + 145 = 195. A new unit begins at full health, so
    // maxHp must be equal.
    EXPECT_FLOAT_EQ(hero.battleData.hp, 50 + 29 * 5);
    EXPECT_FLOAT_EQ(hero.battleData.maxHp, hero.battleData.hp);
    EXPECT_FLOAT_EQ(hero.battleData.atk, 68);
    EXPECT_FLOAT_EQ(hero.battleData.atkRange, 6.5f);
    EXPECT_FLOAT_EQ(hero.battleData.atkSpeed, 1.2f);
    EXPECT_FLOAT_EQ(hero.battleData.defense, 0);
    EXPECT_FLOAT_EQ(hero.battleData.cdRate, 1);

    SoldierData enemy(20001, 12);
    EXPECT_FLOAT_EQ(enemy.exp, 16);
    // The coin reward is linear too: 3 + 11 * 0.5 = 8.5 at level 12.
    EXPECT_FLOAT_EQ(enemy.killCoin, 3 + 11 * 0.5f);

    // An unknown id still builds a usable object: the model is null and hp is 0, but cdRate stays
    // 1, so code that scales by it isn't left with a zero factor.
    SoldierData unknown(777, 1);
    EXPECT_EQ(unknown.soldierModel, nullptr);
    EXPECT_FLOAT_EQ(unknown.battleData.hp, 0);
    EXPECT_FLOAT_EQ(unknown.battleData.cdRate, 1);
}
