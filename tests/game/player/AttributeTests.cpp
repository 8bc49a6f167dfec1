/*
 * Runs the talent and gear manager against a twelve-row attribute table and a temporary data
 * directory. Bought levels and worn slots are kept as JSON text under the talent_info and
 * gear_info keys, and a manager builds its lists by joining those entries with the table rows.
 * Several tests change one manager and then take another from Instance(), which sees the change
 * only through the store. The table must therefore be bound before Instance() is called.
 */
#include <gtest/gtest.h>

#include "engine/io/TempDataDir.h"
#include "game/data/AttributeModel.h"
#include "game/player/AttributeManager.h"
#include "game/player/KVStorage.h"
#include "game/player/TableRows.h"

namespace {

using Tessel::Table::Table;

// The value type is Percentage for every row, which ValuesFollowTheLevel expects to find again on
// AttributeInfo.
AttributeModel Row(int id, AttributeType type, AttributeUseType use, float start, float added, int cost,
                   int costAdded) {
    AttributeModel m;
    m.id = id;
    m.name = "attribute " + std::to_string(id);
    m.attributeType = type;
    m.useType = use;
    m.startValue = start;
    m.valueAdded = added;
    m.valueType = ValueFormatType::Percentage;
    m.startCost = cost;
    m.costAdded = costAdded;
    return m;
}

// Binds the rows after the base fixture is up and unbinds them before it goes down. Fresh lists
// follow the order of these rows, so tests can index talents from 0 (id 1) and gear from 0 (id 20)
// to 3 (id 23).
class AttributeTest : public testutil::TempDataDir {
protected:
    void SetUp() override {
        TempDataDir::SetUp();
        std::vector<AttributeModel> rows;
        // Eight talents, then a weapon (20) and three gear pieces (21-23).
        rows.push_back(Row(1, AttributeType::BonusGold, AttributeUseType::Talent, 0.05f, 0.01f, 100, 50));
        // The id doubles as the attribute type number, which is how talent 3 becomes the
        // HeroDamage talent used further down.
        for (int id = 2; id <= 8; ++id)
            rows.push_back(Row(id, static_cast<AttributeType>(id), AttributeUseType::Talent, 1, 1, 10, 10));
        rows.push_back(Row(20, AttributeType::HeroDamage, AttributeUseType::Weapon, 0.5f, 0.25f, 300, 100));
        rows.push_back(Row(21, AttributeType::CastleTotalHpAdd, AttributeUseType::Gear, 200, 50, 400, 100));
        // Shares its attribute with row 21, so a sum shows whether one piece or both were counted.
        rows.push_back(Row(22, AttributeType::CastleTotalHpAdd, AttributeUseType::Gear, 10, 10, 400, 100));
        rows.push_back(Row(23, AttributeType::MpTotalAdd, AttributeUseType::Gear, 5, 5, 400, 100));
        testutil::BindRows<Table<AttributeModel>>(rows);
    }
    void TearDown() override {
        testutil::Unbind<Table<AttributeModel>>();
        TempDataDir::TearDown();
    }

    // Builds the exact text the manager stores from (id, level, slot) triples, with a slot of -1
    // for a piece that is not worn. Tests compare it as a plain string, so the field order and the
    // lack of spaces matter as much as the values.
    static std::string Entries(const std::vector<std::tuple<int, int, int>>& list) {
        std::string text = "[";
        for (const auto& [id, level, pos] : list)
            text += (text.size() > 1 ? "," : "") + std::string("{\"id\":") + std::to_string(id) +
                    ",\"level\":" + std::to_string(level) + ",\"isUnlock\":0,\"pos\":" + std::to_string(pos) +
                    "}";
        return text + "]";
    }
};

// With no stored list the manager writes one entry per table row, in row order. Weapon 20 shares
// gear_info with the gear pieces.
TEST_F(AttributeTest, FreshInstallStoresEveryPieceAtLevelZero) {
    auto m = AttributeManager::Instance();
    ASSERT_EQ(m.AllTalents().size(), 8u);
    ASSERT_EQ(m.AllGear().size(), 4u);
    for (const auto& t : m.AllTalents())
        EXPECT_EQ(t.Level(), 0);
    for (const auto& g : m.AllGear()) {
        EXPECT_EQ(g.Level(), 0);
        EXPECT_EQ(g.equippedPos, -1);
    }
    // Written and flushed at once.
    CloseStores();
    EXPECT_EQ(KVStorage::GetString("talent_info", ""), Entries({{1, 0, -1},
                                                                {2, 0, -1},
                                                                {3, 0, -1},
                                                                {4, 0, -1},
                                                                {5, 0, -1},
                                                                {6, 0, -1},
                                                                {7, 0, -1},
                                                                {8, 0, -1}}));
    EXPECT_EQ(KVStorage::GetString("gear_info", ""),
              Entries({{20, 0, -1}, {21, 0, -1}, {22, 0, -1}, {23, 0, -1}}));
}

TEST_F(AttributeTest, ValuesFollowTheLevel) {
    struct Case {
        int level;
        float cur, next;
        int cost;
        bool unlocked;
    };
    // Level 1 is worth the start value and each further level adds one step: level 3 gives 0.05 +
    // 2 * 0.01 = 0.07, and raising it costs 100 + 2 * 50 = 200. Level 0 is locked but already
    // shows the level 1 value, both as current and as next.
    const Case cases[] = {
        {0, 0.05f, 0.05f, 100, false},
        {1, 0.05f, 0.06f, 100, true},
        {3, 0.07f, 0.08f, 200, true},
    };
    auto model = Table<AttributeModel>::Ins()->GetModel(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        AttributeInfo info(std::static_pointer_cast<AttributeModel>(model), c.level);
        EXPECT_FLOAT_EQ(info.CurValue(), c.cur);
        EXPECT_FLOAT_EQ(info.NextValue(), c.next);
        EXPECT_EQ(info.UpgradeCost(), c.cost);
        EXPECT_EQ(info.IsUnlock(), c.unlocked);
        EXPECT_EQ(info.valueType, ValueFormatType::Percentage);
    }
}

TEST_F(AttributeTest, OnlyUnlockedTalentsCount) {
    auto m = AttributeManager::Instance();
    // CurValue() reads 0.05 even at level 0, so the sum has to skip locked talents instead of
    // adding what they show.
    EXPECT_EQ(m.GetTalentAndGearValue(AttributeType::BonusGold), 0);
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(m.UpgradeTalent(1), nullptr);
    EXPECT_FLOAT_EQ(m.GetTalentAndGearValue(AttributeType::BonusGold), 0.07f);

    // Stored at once: the next manager sees the same levels.
    auto again = AttributeManager::Instance();
    EXPECT_EQ(again.AllTalents()[0].Level(), 3);
    EXPECT_FLOAT_EQ(again.AllTalents()[0].NextValue(), 0.08f);
    EXPECT_EQ(again.AllTalents()[0].UpgradeCost(), 200);

    // Taken before the refused upgrades: an unknown id returns null and must leave the stored text
    // exactly as it was.
    const std::string before = KVStorage::GetString("talent_info", "");
    EXPECT_EQ(again.UpgradeTalent(99), nullptr);
    EXPECT_EQ(again.UpgradeGear(1), nullptr); // a talent is not a gear piece
    EXPECT_EQ(KVStorage::GetString("talent_info", ""), before);
}

TEST_F(AttributeTest, GearCountsOnlyWhileWorn) {
    auto m = AttributeManager::Instance();
    m.UpgradeGear(21);
    m.UpgradeGear(21);
    // Piece 21 is at level 2 and worth 200 + 50 = 250, but it counts for nothing until it has a
    // slot.
    EXPECT_EQ(m.GetGearValueByType(AttributeType::CastleTotalHpAdd), 0);
    m.EquipGear(21, 2);
    EXPECT_FLOAT_EQ(m.GetGearValueByType(AttributeType::CastleTotalHpAdd), 250);
    // Worn but never bought (level 0) adds nothing.
    m.EquipGear(22, 3);
    EXPECT_FLOAT_EQ(m.GetGearValueByType(AttributeType::CastleTotalHpAdd), 250);

    auto again = AttributeManager::Instance();
    // The index is the slot and the value is the gear id, with -1 for an empty slot. The level 0
    // piece keeps its slot too.
    EXPECT_EQ(again.equipPos, (std::array<int, 5>{-1, -1, 21, 22, -1}));
    EXPECT_EQ(again.GetRemoveGear(2)->Id(), 21);
    // An empty slot and the unworn position -1 both give null, so callers must check before using
    // the piece.
    EXPECT_EQ(again.GetRemoveGear(0), nullptr);
    EXPECT_EQ(again.GetRemoveGear(-1), nullptr);
    EXPECT_FLOAT_EQ(again.GetTalentAndGearValue(AttributeType::CastleTotalHpAdd), 250);

    // Slot -1 takes the piece off, and that is stored like any other move.
    again.EquipGear(21, -1);
    EXPECT_EQ(again.GetRemoveGear(2), nullptr);
    EXPECT_EQ(again.GetGearValueByType(AttributeType::CastleTotalHpAdd), 0);
    EXPECT_EQ(AttributeManager::Instance().equipPos, (std::array<int, 5>{-1, -1, -1, 22, -1}));
}

TEST_F(AttributeTest, SlotsForWeaponsAndGear) {
    auto m = AttributeManager::Instance();
    const GearInfo& weapon = m.AllGear()[0];
    const GearInfo& piece = m.AllGear()[3];
    // A weapon is offered slot 0, while other gear gets the first free slot from 1 upwards.
    EXPECT_EQ(m.GetGearEquipPos(weapon), 0);
    EXPECT_EQ(m.GetGearEquipPos(piece), 1);
    m.EquipGear(21, 1);
    m.EquipGear(22, 2);
    EXPECT_EQ(m.GetGearEquipPos(piece), 3);
    m.EquipGear(23, 3);
    // EquipGear accepts the weapon in slot 4, so keeping it to slot 0 is up to the caller.
    m.EquipGear(20, 4);
    // Slots 1 to 4 are all taken now, so the choice falls back to 1 even though slot 0 is free.
    EXPECT_EQ(m.GetGearEquipPos(piece), 1);
    // Moving a piece frees its old slot.
    m.EquipGear(22, 0);
    // Piece 22 left slot 2 for slot 0. That makes 2 the first free slot, and it is offered
    // although the piece asked about is already worn in 3.
    EXPECT_EQ(m.equipPos, (std::array<int, 5>{22, 21, -1, 23, 20}));
    EXPECT_EQ(m.GetGearEquipPos(piece), 2);
    // A slot that does not exist is refused.
    m.EquipGear(21, 5);
    EXPECT_EQ(AttributeManager::Instance().GetRemoveGear(1)->Id(), 21);
}

TEST_F(AttributeTest, AllAttributeDataHoldsEveryAttribute) {
    auto m = AttributeManager::Instance();
    m.UpgradeTalent(3); // HeroDamage talent at level 1: 1
    m.UpgradeGear(20);  // HeroDamage weapon at level 1: 0.5
    m.EquipGear(20, 0);
    // Holds one entry per attribute, zeros included, so the count is 17 though only two sources
    // contribute. Their values add up: 1 from the talent and 0.5 from the weapon give 1.5.
    AttributeData data = m.GetAllAttributeData();
    EXPECT_EQ(data.Count(), 17u);
    EXPECT_FLOAT_EQ(data.GetValueByType(AttributeType::HeroDamage), 1.5f);
    EXPECT_EQ(data.GetValueByType(AttributeType::MpRecoverAddRate), 0);
    data.AddAttribute(AttributeType::HeroDamage, 0.5f);
    EXPECT_FLOAT_EQ(data.GetValueByType(AttributeType::HeroDamage), 2);
    // Removing erases the entry instead of setting it to zero, hence 16. Reading a type that has
    // no entry gives 0.
    data.RemoveValueByType(AttributeType::HeroDamage);
    EXPECT_EQ(data.Count(), 16u);
    EXPECT_EQ(data.GetValueByType(AttributeType::HeroDamage), 0);
    data.ClearAll();
    EXPECT_EQ(data.Count(), 0u);
}

TEST_F(AttributeTest, StoredListsAreReadInTheirOwnOrder) {
    // The stored list decides which talents exist and in what order: the six table rows it does
    // not name are not added.
    KVStorage::SetString("talent_info", Entries({{5, 2, -1}, {77, 9, -1}, {1, 1, -1}}));
    KVStorage::SetString("gear_info", Entries({{23, 1, 4}, {21, 2, 9}}));
    auto m = AttributeManager::Instance();
    // An entry without a table row is skipped but stays stored.
    ASSERT_EQ(m.AllTalents().size(), 2u);
    EXPECT_EQ(m.AllTalents()[0].Id(), 5);
    EXPECT_EQ(m.AllTalents()[0].Level(), 2);
    EXPECT_EQ(m.AllTalents()[1].Id(), 1);
    m.UpgradeTalent(1);
    // An upgrade writes back every stored entry, so 77 keeps its level and its place between 5 and
    // 1.
    EXPECT_EQ(KVStorage::GetString("talent_info", ""), Entries({{5, 2, -1}, {77, 9, -1}, {1, 2, -1}}));
    // A slot past the last one is not worn.
    EXPECT_EQ(m.equipPos, (std::array<int, 5>{-1, -1, -1, -1, 23}));
    EXPECT_EQ(m.AllGear()[1].equippedPos, -1);
}

TEST_F(AttributeTest, UnreadableStoredListIsKeptAsideAndStartedAgain) {
    // In turn: JSON that is cut off, an object where a list is expected, a level that is text, and
    // a level that is not a whole number. One bad field is enough to reject the whole list.
    const char* damaged[] = {"[{\"id\":1,\"level\":", "{\"id\":1}",
                             "[{\"id\":1,\"level\":\"two\",\"isUnlock\":0,\"pos\":-1}]",
                             "[{\"id\":1,\"level\":2.5,\"isUnlock\":0,\"pos\":-1}]"};
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        KVStorage::SetString("talent_info", text);
        auto m = AttributeManager::Instance();
        EXPECT_EQ(m.AllTalents().size(), 8u);
        // The damaged text has to be copied before the default list overwrites it. There is one
        // such key, so each pass replaces the copy made by the pass before.
        EXPECT_EQ(KVStorage::GetString("talent_info.corrupt", ""), text);
        EXPECT_EQ(KVStorage::GetString("talent_info", "").substr(0, 8), "[{\"id\":1");
    }
}

TEST_F(AttributeTest, WithoutTheTableNothingIsStored) {
    // TearDown unbinds once more, so Unbind has to accept a table that is already gone.
    testutil::Unbind<Table<AttributeModel>>();
    auto m = AttributeManager::Instance();
    EXPECT_TRUE(m.AllTalents().empty());
    // An empty list stored now would be a problem later, because rows missing from a stored list
    // are not added when it is read.
    EXPECT_FALSE(KVStorage::HasKey("talent_info"));
    EXPECT_FALSE(KVStorage::HasKey("gear_info"));
}

} // namespace
