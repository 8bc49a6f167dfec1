// Checks the tables the game ships, read exactly as start-up reads them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "TableFixture.h"
#include "game/data/BuildingType.h"
#include "game/data/IDS.h"
#include "game/data/SoldierData.h"
#include "game/data/TableBindings.h"
#include "support/LogCapture.h"

using namespace Tessel::Table;

namespace {

const std::string kContent = CD_CONTENT_DIR;

// Town buildings carry their building type as unit id; they do not fight.
bool IsTownBuilding(int id) {
    // The range is inclusive at both ends, so GoldMine and Market count too.
    return id >= static_cast<int>(BuildingType::GoldMine) && id <= static_cast<int>(BuildingType::Market);
}

// Binds the shipped tables again for each test and keeps what was logged meanwhile, so the tests
// can query the tables through Ins and one of them can judge the load itself.
class ShippedContent : public data_tests::TableFixture {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        // Skips only when both folders are absent; with one of them present the tests run and
        // report the missing tables. GTEST_SKIP returns from SetUp, and gtest then does not run
        // the test body.
        if (!fs::is_directory(kContent + "/CSV") && !fs::is_directory(kContent + "/Levels"))
            GTEST_SKIP() << "no shipped tables under " << kContent << " (CSV/ and Levels/ are absent)";
        data_tests::TableFixture::SetUp();
        // Set after the base set-up, so it overrides whatever path that may have chosen, and
        // before BindAllTables, which loads the tables.
        engine::Application::SetContentPath(kContent);
        LogCapture log;
        BindAllTables();
        // Copied out because the capture ends with this function.
        loadMessages_ = log.Messages();
    }

    // The sorted ids of the unit table.
    static std::vector<int> UnitIds() {
        std::vector<int> ids;
        for (const auto& m : Table<SoldierModel>::Ins()->GetAllModel())
            ids.push_back(m->id);
        // Callers may use binary_search on the result, which needs this order.
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    std::vector<std::string> loadMessages_;
};

// Checks one table for being registered, present, non-empty and free of repeated keys. An ASSERT
// returns from this helper alone, so the caller goes on to the next table and one run reports each
// broken one.
template <typename T> void ExpectLoadedWithUniqueKeys(const std::shared_ptr<T>& table, const char* what) {
    ASSERT_NE(table, nullptr) << what << " is not registered";
    ASSERT_TRUE(table->Data.has_value())
        << what << ": resource " << table->path << "/" << table->name << " is missing";
    EXPECT_FALSE(table->Data->empty()) << what << " has no rows";
    // An entry in key2TList is a key shared by several rows, so the loop body runs just for
    // duplicates.
    for (const auto& [key, rows] : table->key2TList) {
        ADD_FAILURE() << what << ": key " << key.ToString() << " occurs in " << rows.size()
                      << " rows, so no lookup finds it";
    }
}

} // namespace

TEST_F(ShippedContent, EveryTableLoadsCleanlyWithUniqueKeys) {
    // The table checks below still run if this fails, as EXPECT does not end the test.
    EXPECT_THAT(loadMessages_, ::testing::IsEmpty()) << "start-up reported problems with the tables";
    ExpectLoadedWithUniqueKeys(Table<HeroSkillModel>::Ins(), "HeroSkillModel");
    ExpectLoadedWithUniqueKeys(Table<PlayerExpModel>::Ins(), "PlayerExpModel");
    ExpectLoadedWithUniqueKeys(Table<AttributeModel>::Ins(), "AttributeModel");
    ExpectLoadedWithUniqueKeys(Table<UpgradeCostModel>::Ins(), "UpgradeCostModel");
    ExpectLoadedWithUniqueKeys(Table<AutoBattleModel>::Ins(), "AutoBattleModel");
    ExpectLoadedWithUniqueKeys(Table<SoldierModel>::Ins(), "SoldierModel");
    ExpectLoadedWithUniqueKeys(Table<SoldierAttCalModel>::Ins(), "SoldierAttCalModel");
    ExpectLoadedWithUniqueKeys(Table_SoldierAttribute::Ins(), "SoldierAttStepModel");
    ExpectLoadedWithUniqueKeys(Table<GuardHouseUnlockModel>::Ins(), "GuardHouseUnlockModel");
    ExpectLoadedWithUniqueKeys(Table<GoldMineTileModel>::Ins(), "GoldMine");
    ExpectLoadedWithUniqueKeys(Table<WallBuildingModel>::Ins(), "Wall");
    ExpectLoadedWithUniqueKeys(Table<LevelDataModel>::Ins(), "LevelDataModel");
}

TEST_F(ShippedContent, AllDefendLevelsHaveGroupsOfKnownUnits) {
    auto levels = Table<LevelDataModel>::Ins();
    auto attributes = Table_SoldierAttribute::Ins();
    // Both the pointer and the optional inside it are tested before the next line dereferences
    // them.
    ASSERT_TRUE(levels && levels->Data);
    EXPECT_EQ(levels->Data->size(), 150u);
    int bossLevels = 0;
    for (int level = 1; level <= 150; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        auto row = levels->GetModel(level);
        ASSERT_NE(row, nullptr) << "no row for the level";
        int units = 0;
        bool boss = false;
        for (const auto& group : row->data) {
            EXPECT_GT(group.count, 0) << "an empty group";
            // -1 stands for no pause given; other values are waits and may not be negative.
            EXPECT_TRUE(group.nextInterval == -1 || group.nextInterval >= 0)
                << "pause " << group.nextInterval;
            // The later checks make sense just for a known unit, so a null model ends the test
            // here.
            ASSERT_NE(group.data.soldierModel, nullptr) << "unknown unit " << group.data.heroId;
            EXPECT_TRUE(IDS::IsMonster(group.data.heroId) || IDS::IsBoss(group.data.heroId))
                << "unit " << group.data.heroId << " is no enemy";
            EXPECT_NE(attributes->GetModel(group.data.heroId, group.data.heroLv), nullptr)
                << "unit " << group.data.heroId << " has no attributes at level " << group.data.heroLv;
            EXPECT_GT(group.data.battleData.hp, 0)
                << "unit " << group.data.heroId << " level " << group.data.heroLv;
            units += group.count;
            boss = boss || group.isBoss;
        }
        EXPECT_GT(units, 0) << "a level without enemies cannot be won by killing them";
        // The bool adds 1 for a level with a boss and 0 otherwise, however many boss groups it
        // has.
        bossLevels += boss;
    }
    EXPECT_GT(bossLevels, 0);
}

TEST_F(ShippedContent, LateLevelsSpreadTheMostDangerousKinds) {
    // Past level 60 every level gives the kinds that hurt the wall most for their hit points (iron guards, ninjas,
    // templar knights, vikings, necromancers, battle masters, demons, burrowers) a similar part of its troops:
    // a level that piled them up was the one a player lost while its neighbours were easy.
    const std::set<int> heavy = {20002, 20004, 20005, 20006, 20008, 20010, 20012, 20020};
    auto levels = Table<LevelDataModel>::Ins();
    ASSERT_TRUE(levels && levels->Data);
    for (int level = 61; level <= 150; ++level) {
        auto row = levels->GetModel(level);
        ASSERT_NE(row, nullptr) << "level " << level;
        double troops = 0, heavyHp = 0;
        for (const auto& group : row->data) {
            // Boss hit points are left out of both sums, since one strong boss could outweigh the
            // troops and distort the share.
            if (group.isBoss)
                continue;
            // Groups are weighed by their total hit points: 10 units of 50 count 500, as much as 1
            // unit of 500.
            const double hp = group.count * group.data.battleData.hp;
            troops += hp;
            if (heavy.count(group.data.heroId))
                heavyHp += hp;
        }
        // Guards the divisions below, and also fails a level that consists of bosses alone.
        ASSERT_GT(troops, 0) << "level " << level;
        // With 1000 hit points of troops, the heavy kinds may hold from 150 to 400.
        EXPECT_LE(heavyHp / troops, 0.4) << "level " << level << " piles up the dangerous kinds";
        EXPECT_GE(heavyHp / troops, 0.15) << "level " << level << " sends almost none of them";
    }
}

TEST_F(ShippedContent, EveryUnitHasAttributesAtEveryLevelItCanHave) {
    auto attributes = Table_SoldierAttribute::Ins();
    const auto ids = UnitIds();
    // Units the rules create by id.
    for (int id : {IDS::wall, IDS::wallArcher, IDS::Archer, 50001}) {
        EXPECT_TRUE(std::binary_search(ids.begin(), ids.end(), id)) << "unit " << id << " has no model";
    }
    for (int id : ids) {
        SCOPED_TRACE("unit " + std::to_string(id));
        const int maxLv = attributes->MaxLvByID(id);
        // With a maximum below 1 the loop does not run at all, so this check is what reports such
        // a unit.
        EXPECT_GE(maxLv, 1) << "no attributes at all";
        for (int lv = 1; lv <= maxLv; ++lv) {
            auto model = attributes->GetModel(id, lv);
            if (!model) {
                ADD_FAILURE() << "no attributes at level " << lv;
                // One gap is enough to report. Without the break a long gap would flood the
                // output, and model is null for the hit point check below.
                break;
            }
            if (!IsTownBuilding(id)) {
                EXPECT_GT(model->hp, 0) << "level " << lv;
            }
        }
    }
}

TEST_F(ShippedContent, ReferencesBetweenTablesResolve) {
    auto units = Table<SoldierModel>::Ins();
    auto skills = Table<HeroSkillModel>::Ins();
    for (const auto& unit : units->GetAllModel()) {
        if (IDS::IsHero(unit->id)) {
            EXPECT_NE(unit->skillId, 0) << "hero " << unit->id << " has no skill";
        }
        // A skillId of 0 means the unit has no skill, which is allowed except for heroes, as the
        // check above demands.
        if (unit->skillId != 0) {
            EXPECT_NE(skills->GetModel(unit->skillId), nullptr)
                << "unit " << unit->id << " names skill " << unit->skillId;
        }
    }
    for (const auto& unlock : Table<GuardHouseUnlockModel>::Ins()->GetAllModel()) {
        EXPECT_NE(units->GetModel(unlock->soldierId), nullptr)
            << "guardhouse unlock names " << unlock->soldierId;
    }

    // This special row holds class ids in its cost list, where an ordinary row holds prices, so it
    // tells which cost classes exist.
    auto classRow = Table<UpgradeCostModel>::Ins()->GetModel(UpgradeCostModel::CLASS_ROW_LEVEL);
    ASSERT_NE(classRow, nullptr) << "the upgrade cost table has no class row";
    for (const auto& formula : Table<SoldierAttCalModel>::Ins()->GetAllModel()) {
        EXPECT_NE(units->GetModel(formula->id), nullptr) << "formula for unknown unit " << formula->id;
        EXPECT_THAT(classRow->cost, ::testing::Contains(formula->upgradeCostClass))
            << "unit " << formula->id << " uses a cost class the table does not have";
    }

    auto attributes = Table<AttributeModel>::Ins()->GetAllModel();
    ASSERT_GT(attributes.size(), 8u) << "eight talents and at least one gear piece";
    for (size_t i = 0; i < attributes.size(); ++i) {
        // Compares two truths, so it fails both when one of the first eight rows is no talent and
        // when a later row is one. The check depends on GetAllModel keeping file order.
        EXPECT_EQ(attributes[i]->useType == AttributeUseType::Talent, i < 8) << "row " << i + 1;
    }
    auto wall = Table<WallBuildingModel>::Ins();
    EXPECT_NE(wall->GetModel(1), nullptr) << "the first wall level opens no deployment slots";
}

TEST_F(ShippedContent, PricesArePositiveAndRiseWithLevel) {
    // Unit upgrades, per cost class, from level 1 to 100; level 0 is a price too.
    auto costs = Table<UpgradeCostModel>::Ins();
    auto classRow = costs->GetModel(UpgradeCostModel::CLASS_ROW_LEVEL);
    ASSERT_NE(classRow, nullptr);
    for (int classId : classRow->cost) {
        SCOPED_TRACE("cost class " + std::to_string(classId));
        int previous = 0;
        for (int level = 0; level <= 100; ++level) {
            auto row = costs->GetModel(level);
            ASSERT_NE(row, nullptr) << "no row for level " << level;
            const int cost = row->GetCost(classId);
            EXPECT_GT(cost, 0) << "level " << level;
            EXPECT_LT(cost, UpgradeCostModel::NO_COST) << "level " << level;
            // Level 1 is not compared with level 0; the required rise starts with level 2 against
            // level 1.
            if (level >= 2) {
                EXPECT_GT(cost, previous) << "level " << level;
            }
            previous = cost;
        }
    }
    // Buying a hero or tower: its level-0 price; a town building: its level-1 price. The gold mine stands in
    // the town from the start and is not bought.
    auto attributes = Table_SoldierAttribute::Ins();
    for (int id : UnitIds()) {
        if (IDS::Hero(id) || IDS::Tower(id)) {
            auto price = attributes->GetModel(id, 0);
            ASSERT_NE(price, nullptr) << "unit " << id << " has no price row";
            EXPECT_GT(price->upgradeCost, 0) << "unit " << id << " is sold for nothing";
        } else if (IsTownBuilding(id) && id != static_cast<int>(BuildingType::GoldMine)) {
            auto price = attributes->GetModel(id, 1);
            ASSERT_NE(price, nullptr) << "building " << id << " has no price row";
            EXPECT_GT(price->upgradeCost, 0) << "building " << id << " is sold for nothing";
        }
    }

    // The gold mine: each upgrade below the top level costs diamonds and contracts, more than the one before,
    // and earns at least as much per hour.
    auto mine = Table<GoldMineTileModel>::Ins()->GetAllModel();
    // Sorts the local list of pointers by level, so the neighbours compared below are consecutive
    // levels whatever the file order.
    std::sort(mine.begin(), mine.end(), [](auto& a, auto& b) { return a->lv < b->lv; });
    // Stops one short of the end, because the top level has no next upgrade to price and the body
    // reads index i + 1. Written as i + 1 < size, the condition also holds up for an empty list,
    // where size - 1 would wrap.
    for (size_t i = 0; i + 1 < mine.size(); ++i) {
        SCOPED_TRACE("gold mine level " + std::to_string(mine[i]->lv));
        EXPECT_GT(mine[i]->cost, 0);
        EXPECT_GT(mine[i]->contractNum, 0);
        if (i > 0) {
            EXPECT_GT(mine[i]->cost, mine[i - 1]->cost);
        }
        // Income may stay level but not fall, while cost has to rise strictly.
        EXPECT_GE(mine[i + 1]->coinByHour(), mine[i]->coinByHour());
    }

    // Talents cost skill points, gear costs coins that rise per level.
    for (const auto& a : Table<AttributeModel>::Ins()->GetAllModel()) {
        EXPECT_GT(a->startCost, 0) << "attribute " << a->id;
        if (a->useType == AttributeUseType::Talent) {
            // A talent may keep one price over its levels, gear may not.
            EXPECT_GE(a->costAdded, 0) << "talent " << a->id;
        } else {
            EXPECT_GT(a->costAdded, 0) << "gear " << a->id;
        }
    }

    // Automatic battles are offered from level 25 on, for diamonds that do not fall.
    auto auto_ = Table<AutoBattleModel>::Ins();
    // Starts at 0, so the first comparison passes with any positive price.
    int previousGem = 0;
    for (int level = 25; level <= 150; ++level) {
        auto row = auto_->GetModel(level);
        ASSERT_NE(row, nullptr) << "no automatic battle price at level " << level;
        EXPECT_GT(row->gem, 0) << "level " << level;
        EXPECT_GE(row->gem, previousGem) << "level " << level;
        previousGem = row->gem;
    }

    // Experience: every player level after the first needs some.
    for (const auto& row : Table<PlayerExpModel>::Ins()->GetAllModel())
        if (row->level >= 2) {
            EXPECT_GT(row->exp, 0) << "player level " << row->level;
        }
}

TEST_F(ShippedContent, UnitsCarryArmourThatTheDamageRuleDividesBy) {
    // The wall and every enemy kind a level sends read their defence from the unit table; none is negative,
    // and enough of them have some that the defence buffs and debuffs change a hit.
    const SoldierData wall(IDS::wall, 1);
    EXPECT_GT(wall.battleData.defense, 0) << "Frost Guard and the repairer scale the wall's defence";
    int armoured = 0;
    for (int id : UnitIds()) {
        const SoldierData unit(id, 1);
        EXPECT_GE(unit.battleData.defense, 0) << "unit " << id;
        // At level 1 the defence has to come unchanged from the unit table; a factor applied on
        // the way would show here.
        EXPECT_FLOAT_EQ(unit.battleData.defense, Table<SoldierModel>::Ins()->GetModel(id)->defense) << id;
        // Counts ids from 20001 to 29999 alone, so armour on units outside that range cannot help
        // to reach the minimum of eight.
        if (id > 20000 && id < 30000 && unit.battleData.defense > 0)
            ++armoured;
    }
    EXPECT_GE(armoured, 8) << "Doom Card has armour to strip";
}

TEST_F(ShippedContent, WallArcherPricesKeepRisingPastTheCostTable) {
    // The cost table ends at level 100; the archers go on to their top level at a price that still rises.
    auto attributes = Table_SoldierAttribute::Ins();
    const int top = attributes->MaxLvByID(IDS::wallArcher);
    // With a top level of 100 or less the loop below would check nothing and the test would pass
    // idly.
    ASSERT_GT(top, 100);
    // Seeds the comparison with the last level of the cost table, so the step from 100 to 101 is
    // checked as well.
    int previous = attributes->GetModel(IDS::wallArcher, 100)->upgradeCost;
    for (int level = 101; level <= top; ++level) {
        auto row = attributes->GetModel(IDS::wallArcher, level);
        ASSERT_NE(row, nullptr) << level;
        EXPECT_GT(row->upgradeCost, previous) << level;
        // Attack is compared with the level directly below, so each paid step has to bring
        // something.
        EXPECT_GT(row->atk, attributes->GetModel(IDS::wallArcher, level - 1)->atk) << level;
        previous = row->upgradeCost;
    }
}
