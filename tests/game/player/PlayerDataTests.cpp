/*
 * Exercises how the player's record is loaded, changed and saved through the PlayerDataManager
 * singleton. LoadSavedData turns the JSON file into playerData or falls back to the defaults, the
 * tests edit that object directly, and SavePlayerData writes it back, so many checks compare the
 * file's text with the object in memory. The upgrade fixture near the end also binds small unit
 * tables, because level rises and mana capacity depend on table rows.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "engine/io/TempDataDir.h"
#include "game/app/DebugCommand.h"
#include "game/data/SoldierAttCalModel.h"
#include "game/data/SoldierAttStepModel.h"
#include "game/data/Table_SoldierAttribute.h"
#include "game/player/CPlayerPrefs.h"
#include "game/player/PlayerDataManager.h"
#include "game/player/TableRows.h"
#include "support/LogCapture.h"

namespace {

// The file a new player's record is written as, byte for byte.
const std::string kDefaultFile =
    R"({"buildings":[{"id":1,"buildingType":101,"lv":0,"pos":0,"canSwap":false},)"
    R"({"id":2,"buildingType":102,"lv":0,"pos":-1,"canSwap":true},)"
    R"({"id":3,"buildingType":103,"lv":0,"pos":-1,"canSwap":true},)"
    R"({"id":4,"buildingType":104,"lv":0,"pos":-1,"canSwap":true},)"
    R"({"id":5,"buildingType":105,"lv":0,"pos":-1,"canSwap":true},)"
    R"({"id":6,"buildingType":106,"lv":0,"pos":-1,"canSwap":true},)"
    R"({"id":7,"buildingType":107,"lv":0,"pos":-1,"canSwap":true},)"
    R"({"id":8,"buildingType":108,"lv":0,"pos":-1,"canSwap":true}],"soldiers":[{"id":20001,"level":1,"maxLevel":20,"count":2,"maxCount":2},)"
    R"({"id":2,"level":0,"maxLevel":0,"count":0,"maxCount":0},)"
    R"({"id":3,"level":0,"maxLevel":0,"count":0,"maxCount":0},)"
    R"({"id":6,"level":0,"maxLevel":0,"count":0,"maxCount":0},)"
    R"({"id":4,"level":0,"maxLevel":0,"count":0,"maxCount":0},)"
    R"({"id":5,"level":0,"maxLevel":0,"count":0,"maxCount":0}],"heroes":[{"heroId":1,"lv":1,"unlock":true,"pos":0},)"
    R"({"heroId":20001,"lv":0,"unlock":true,"pos":-1},)"
    R"({"heroId":20007,"lv":0,"unlock":true,"pos":-1},)"
    R"({"heroId":20009,"lv":0,"unlock":true,"pos":-1},)"
    R"({"heroId":10001,"lv":0,"unlock":true,"pos":-1},)"
    R"({"heroId":10002,"lv":0,"unlock":true,"pos":-1},)"
    R"({"heroId":10003,"lv":0,"unlock":true,"pos":-1},)"
    R"({"heroId":10004,"lv":0,"unlock":true,"pos":-1},)"
    R"({"heroId":10005,"lv":0,"unlock":true,"pos":-1},)"
    R"({"heroId":10006,"lv":0,"unlock":true,"pos":-1},)"
    R"({"heroId":10007,"lv":0,"unlock":true,"pos":-1},)"
    R"({"heroId":10008,"lv":0,"unlock":true,"pos":-1},)"
    R"({"heroId":30001,"lv":1,"unlock":true,"pos":1},)"
    R"({"heroId":30002,"lv":1,"unlock":true,"pos":2},)"
    R"({"heroId":30003,"lv":0,"unlock":true,"pos":-1},)"
    R"({"heroId":30004,"lv":0,"unlock":true,"pos":-1},)"
    R"({"heroId":30005,"lv":0,"unlock":true,"pos":-1},)"
    R"({"heroId":30006,"lv":0,"unlock":true,"pos":-1},)"
    R"({"heroId":30007,"lv":0,"unlock":true,"pos":-1},)"
    R"({"heroId":30008,"lv":0,"unlock":true,"pos":-1},)"
    R"({"heroId":30009,"lv":1,"unlock":true,"pos":3},)"
    R"({"heroId":30010,"lv":0,"unlock":true,"pos":-1},)"
    R"({"heroId":30011,"lv":0,"unlock":true,"pos":-1},)"
    R"({"heroId":30012,"lv":0,"unlock":true,"pos":-1},)"
    R"({"heroId":30013,"lv":0,"unlock":true,"pos":-1}],"invadeConfig":{}})";

class PlayerDataTest : public testutil::TempDataDir {
protected:
    void SetUp() override {
        TempDataDir::SetUp();
        Tessel::DebugConsole::DC::Reset();
        // The singleton keeps its state between tests. A record left by an earlier test would pass
        // for a loaded one, and a flag left at true would make SavePlayerData return false and
        // LoadSavedData do nothing.
        mgr().playerData.reset();
        mgr().operating = false;
    }

    static PlayerDataManager& mgr() { return PlayerDataManager::Instance(); }
    static std::string File() { return PlayerDataManager::FilePath(); }

    static PlayerData Defaults() {
        PlayerData d;
        d.SetDefaultData();
        return d;
    }
};

TEST_F(PlayerDataTest, NewPlayerGetsTheDefaultsAndNoFileUntilTheFirstSave) {
    mgr().LoadSavedData();
    ASSERT_TRUE(mgr().playerData);
    EXPECT_FALSE(std::filesystem::exists(File()));
    EXPECT_EQ(mgr().playerData->buildings.size(), 8u);
    EXPECT_EQ(mgr().playerData->soldiers.size(), 6u);
    EXPECT_EQ(mgr().playerData->heroes.size(), 25u);
    EXPECT_TRUE(mgr().playerData->invadeConfig.empty());

    ASSERT_TRUE(mgr().SavePlayerData());
    EXPECT_EQ(ReadFile(File()), kDefaultFile);
    EXPECT_EQ(File(), dir + "//PlayerData.json");
}

TEST_F(PlayerDataTest, SavedRecordReadsBackUnchangedWithItsLineUp) {
    mgr().LoadSavedData();
    mgr().playerData->heroes[1].lv = 4;
    mgr().playerData->buildings[2].pos = 5;
    // The arguments go in as id, level, maxLevel, count, maxCount. Key 10 is put in before key 2,
    // yet the text expected below has 2 first: keys are written in number order, whereas sorting
    // them as text would put 10 ahead.
    mgr().playerData->invadeConfig[10] = PlayerSoldierData(3, 2, 20, 1, 4);
    mgr().playerData->invadeConfig[2] = PlayerSoldierData(1, 1, 20, 2, 2);
    ASSERT_TRUE(mgr().SavePlayerData());
    const std::string text = ReadFile(File());
    EXPECT_NE(text.find(R"("invadeConfig":{"2":{"id":1,"level":1,"maxLevel":20,"count":2,"maxCount":2},)"
                        R"("10":{"id":3,"level":2,"maxLevel":20,"count":1,"maxCount":4}}})"),
              std::string::npos);

    const PlayerData saved = *mgr().playerData;
    mgr().playerData.reset();
    mgr().LoadSavedData();
    EXPECT_EQ(*mgr().playerData, saved);
    ASSERT_TRUE(mgr().SavePlayerData());
    EXPECT_EQ(ReadFile(File()), text);
}

TEST_F(PlayerDataTest, LoadRules) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<int> heroIds; // expected heroes, in order (the defaults are 23 entries)
        size_t buildings;
    };
    std::vector<int> defaultIds;
    for (const auto& h : Defaults().heroes)
        defaultIds.push_back(h.heroId);
    // The file's own entry of a unit kind is kept; the default one of the same id is not added twice.
    std::vector<int> appended{77, 30001};
    // Gives the expected order 77, 30001, then the other 24 default ids in their usual order: the
    // file's heroes stay in front and the default 30001 is left out.
    for (int id : defaultIds)
        if (id != 30001)
            appended.push_back(id);

    // Empty and blank text count as a new player, not as damage. The third record has an empty
    // building list and gets the eight default buildings and the missing heroes. The fourth has
    // one building and no heroes member, and its hero list stays empty; the unknown member extra
    // does no harm.
    const Case cases[] = {
        {"empty file", "", defaultIds, 8},
        {"blank file", " \n", defaultIds, 8},
        {"no buildings: defaults appended",
         R"({"buildings":[],"heroes":[{"heroId":77,"lv":3,"unlock":false,"pos":4},{"heroId":30001,"lv":9}]})",
         appended, 8},
        {"buildings kept, members it lacks stay empty",
         R"({"buildings":[{"id":9,"buildingType":103,"lv":2,"pos":1,"canSwap":true}],"extra":[1]})",
         {},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(File(), c.text);
        mgr().playerData.reset();
        mgr().LoadSavedData();
        ASSERT_TRUE(mgr().playerData);
        std::vector<int> ids;
        for (const auto& h : mgr().playerData->heroes)
            ids.push_back(h.heroId);
        EXPECT_EQ(ids, c.heroIds);
        EXPECT_EQ(mgr().playerData->buildings.size(), c.buildings);
        EXPECT_TRUE(FilesWith(".corrupt").empty());
        EXPECT_EQ(ReadFile(File()), c.text) << "loading never writes";
    }
    // Entries read from the file keep what the file says.
    WriteFile(File(), cases[2].text);
    // The record of the last case is still held and has no heroes, so this load also has to
    // replace a record already in memory for heroes[0] to exist.
    mgr().LoadSavedData();
    EXPECT_EQ(mgr().playerData->heroes[0], HeroData(77, 3, false, 4));
    // The file gives this hero an id and a level but no unlock or pos; those read as false and -1,
    // not as the default record's true and 1.
    EXPECT_EQ(mgr().playerData->heroes[1], HeroData(30001, 9, false, -1));
    EXPECT_EQ(mgr().playerData->soldiers, Defaults().soldiers);
}

// Whole numbers written with a decimal point read as themselves; anything else is no record, never undefined.
TEST(PlayerDataJson, NumbersOutsideAWholeIntAreRefused) {
    // The limits are those of a 32-bit int: -2147483648.0 is the lowest value and fits,
    // 2147483648.0 is one above the highest and does not. Converting a double outside int's range
    // is undefined in C++, so the range has to be tested before the conversion.
    const struct {
        const char* lv;
        bool ok;
    } cases[] = {{"2.0", true},   {"-2147483648.0", true}, {"2.5", false},
                 {"1e34", false}, {"-1e300", false},       {"2147483648.0", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lv);
        // The number goes in without quotes so that the parser sees a JSON number. One bad level
        // makes FromJson return no record, rather than a hero with a replaced level.
        const auto record =
            PlayerData::FromJson(std::string(R"({"heroes":[{"heroId":1,"lv":)") + c.lv + "}]}");
        EXPECT_EQ(record.has_value(), c.ok);
    }
}

TEST_F(PlayerDataTest, UnreadableRecordIsMovedAsideAndNeverOverwritten) {
    // The first text does not parse. The others do but have the wrong shape: an array or null at
    // the top, text where a list or number belongs, a fraction for a level, a number for a
    // boolean, a key in invadeConfig that is not a number.
    const char* damaged[] = {
        R"({"buildings":[{"id":1,"buildingType":101,"lv":3,"po)", // cut off mid-write
        "[1,2,3]",
        R"({"buildings":"all of them"})",
        R"({"buildings":[{"id":1,"lv":"three"}]})",
        R"({"buildings":[{"id":1,"lv":1.5}]})",
        R"({"heroes":[{"heroId":1,"unlock":1}]})",
        R"({"invadeConfig":{"first":{"id":1}}})",
        "null",
    };
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        // Clears the file set aside in the previous round, so the count of one below belongs to
        // the current text.
        for (const auto& old : FilesWith(".corrupt"))
            std::filesystem::remove(old);
        WriteFile(File(), text);
        mgr().playerData.reset();
        mgr().LoadSavedData();

        ASSERT_TRUE(mgr().playerData);
        EXPECT_EQ(*mgr().playerData, Defaults());
        auto aside = FilesWith(".corrupt");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadFile(aside[0]), text);
        // The damaged file was moved, not copied, so its old path is free for the new file the
        // next save writes.
        EXPECT_FALSE(std::filesystem::exists(File()));

        ASSERT_TRUE(mgr().SavePlayerData());
        EXPECT_EQ(ReadFile(File()), kDefaultFile);
        EXPECT_EQ(ReadFile(aside[0]), text);
    }
}

// A record that is there but cannot be read (here a FIFO, which also used to hang the read) is no damage: it
// is neither moved aside nor written over.
TEST_F(PlayerDataTest, RecordThatCannotBeReadIsLeftAlone) {
    // Opening a FIFO for reading normally waits until a writer opens it, and this test has none,
    // so a plain open would block here.
    ASSERT_EQ(::mkfifo(File().c_str(), 0600), 0);
    mgr().LoadSavedData();
    ASSERT_TRUE(mgr().playerData);
    // The load above gave a usable record, but a save is still refused: it would replace a record
    // whose content is unknown.
    EXPECT_FALSE(mgr().SavePlayerData());
    EXPECT_TRUE(FilesWith(".corrupt").empty());
    struct stat st {};
    // lstat looks at the entry itself without following a link, so the check below shows that no
    // regular file took its place.
    ASSERT_EQ(::lstat(File().c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(PlayerDataTest, DamagedRecordIsReportedInOneLineNamingBothFiles) {
    WriteFile(File(), "{\"buildings\":[");
    std::vector<std::string> lines;
    {
        LogCapture log;
        mgr().LoadSavedData();
        lines = log.Lines();
    }
    auto aside = FilesWith(".corrupt");
    ASSERT_EQ(aside.size(), 1u);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(File()), std::string::npos);
    EXPECT_NE(lines[0].find(std::filesystem::path(aside[0]).filename().string()), std::string::npos);
}

TEST_F(PlayerDataTest, FailedSaveKeepsThePreviousFile) {
    mgr().LoadSavedData();
    ASSERT_TRUE(mgr().SavePlayerData());
    mgr().playerData->heroes[0].lv = 9;
    {
        // The default record is far longer than 64 bytes, so the write cannot finish. The limit
        // sits in its own block so that it is gone before the second save, which has to succeed.
        testutil::FileSizeLimit limit(64);
        EXPECT_FALSE(mgr().SavePlayerData());
    }
    EXPECT_EQ(ReadFile(File()), kDefaultFile);
    // A failed save has to leave the flag lowered; if it stayed true, the next save would be
    // refused as well.
    EXPECT_FALSE(mgr().operating);
    EXPECT_TRUE(mgr().SavePlayerData());
    EXPECT_NE(ReadFile(File()).find(R"({"heroId":1,"lv":9,)"), std::string::npos);
}

TEST_F(PlayerDataTest, SaveWithoutARecordOrDuringAnotherOperationTouchesNothing) {
    WriteFile(File(), kDefaultFile);
    EXPECT_FALSE(mgr().SavePlayerData()); // nothing loaded yet
    EXPECT_EQ(ReadFile(File()), kDefaultFile);

    mgr().LoadSavedData();
    // The level differs from the file's 1, which lets the checks below catch both mistakes: a save
    // would put 5 in the file, a load would put 1 back in memory.
    mgr().playerData->heroes[0].lv = 5;
    mgr().operating = true;
    EXPECT_FALSE(mgr().SavePlayerData());
    mgr().LoadSavedData(); // ignored while operating
    EXPECT_EQ(mgr().playerData->heroes[0].lv, 5);
    mgr().operating = false;
    EXPECT_EQ(ReadFile(File()), kDefaultFile);
}

TEST_F(PlayerDataTest, LookupsByPlaceSlotAndType) {
    mgr().LoadSavedData();
    // Buildings are found by their type, not by their own number.
    mgr().playerData->buildings[2].lv = 4; // id 3, TownHall 103
    EXPECT_EQ(mgr().GetBuildingLevel(103), 4);
    // 3 is the town hall's own id, not a type, so no building matches and the level is 0 rather
    // than an error.
    EXPECT_EQ(mgr().GetBuildingLevel(3), 0);
    EXPECT_EQ(mgr().GetBuildingDataByPos(0)->id, 1);
    EXPECT_EQ(mgr().GetBuildingDataByPos(7), nullptr);
    mgr().SetBuildingPosToNull(0);
    EXPECT_EQ(mgr().GetBuildingDataByPos(0), nullptr);

    EXPECT_EQ(mgr().GetHeroLevel(30001), 1);
    EXPECT_EQ(mgr().GetHeroLevel(99999), 0);
    std::vector<int> placed;
    for (HeroData* h : mgr().GetConfigHeroes())
        placed.push_back(h->heroId);
    EXPECT_EQ(placed, (std::vector<int>{1, 30001, 30002, 30009}));
    EXPECT_EQ(mgr().GetHeroDataByPos(2)->heroId, 30002);

    // -1 means "not placed": clearing it must not unplace anything.
    mgr().SetHeroPosToNull(-1);
    EXPECT_EQ(mgr().GetAllHeroes()[1]->pos, -1);
    mgr().SetHeroPosToNull(2);
    EXPECT_EQ(mgr().GetHeroDataByPos(2), nullptr);
    EXPECT_EQ(mgr().GetConfigHeroes().size(), 3u);
    // The lists hold the record's own entries.
    mgr().GetAllHeroes()[2]->lv = 6;
    EXPECT_EQ(mgr().GetHeroLevel(20007), 6);
}

TEST_F(PlayerDataTest, WallArcherLevelLivesInThePreferences) {
    EXPECT_EQ(mgr().GetWallArcherLv(), 1);
    mgr().AddWallArcherLv();
    mgr().AddWallArcherLv();
    // With no stored value the level counts as 1, so two raises give 3. The fallback of 0 would
    // show if nothing had been written.
    EXPECT_EQ(CPlayerPrefs::GetInt("WallArcherLv", 0), 3);
}

TEST_F(PlayerDataTest, ConsoleUnlocksEverythingAndSaves) {
    mgr().InitData();
    mgr().playerData->heroes[3].lv = -2;
    mgr().playerData->heroes[4].lv = 7;
    ASSERT_TRUE(Tessel::DebugConsole::DC::Run("解锁全英雄和防御塔"));
    for (const auto& h : mgr().playerData->heroes)
        EXPECT_GE(h.lv, 1) << h.heroId;
    EXPECT_EQ(mgr().playerData->heroes[4].lv, 7);
    // The test does not save here; the command has to have written the file itself.
    EXPECT_EQ(PlayerData::FromJson(ReadFile(File()))->heroes, mgr().playerData->heroes);

    ASSERT_TRUE(Tessel::DebugConsole::DC::Run("解锁全建筑"));
    for (const auto& b : mgr().playerData->buildings)
        EXPECT_EQ(b.lv, 1);
    EXPECT_EQ(PlayerData::FromJson(ReadFile(File()))->buildings, mgr().playerData->buildings);
}

// Unit tables for the upgrade rules: the town hall (103) has numbers for levels 1 and 2 only; the wall (1)
// and hero 20001 grow by formula.
class PlayerDataUpgradeTest : public PlayerDataTest {
protected:
    void SetUp() override {
        PlayerDataTest::SetUp();
        using namespace Tessel::Table;
        std::vector<SoldierAttStepModel> steps;
        for (int lv : {1, 2}) {
            SoldierAttStepModel s;
            s.id = 103;
            s.level = lv;
            s.hp = 100.0f * lv;
            steps.push_back(s);
        }
        SoldierAttCalModel wall;
        wall.id = 1;
        wall.maxLevel = 50;
        wall.initAtk = 100;
        wall.atkAdd = 20;
        testutil::BindRows<Table<SoldierAttCalModel>>(std::vector<SoldierAttCalModel>{wall});
        testutil::BindRows<Table_SoldierAttribute>(steps);
        mgr().LoadSavedData();
    }
    // Unbinds the tables that SetUp bound, so the next test does not find these rows, and then
    // lets the base class finish.
    void TearDown() override {
        testutil::Unbind<Tessel::Table::Table_SoldierAttribute>();
        testutil::Unbind<Tessel::Table::Table<SoldierAttCalModel>>();
        PlayerDataTest::TearDown();
    }
};

TEST_F(PlayerDataUpgradeTest, UpgradesRaiseTheLevelWhenTheNextOneHasNumbersAndSave) {
    // The building starts at level 0 and the call returns the new level. No save follows in the
    // test, so reading the file back shows that the upgrade saved by itself.
    EXPECT_EQ(mgr().UpgradeBuildingLevel(103), 1);
    EXPECT_EQ(mgr().GetBuildingLevel(103), 1);
    EXPECT_EQ(PlayerData::FromJson(ReadFile(File()))->buildings[2].lv, 1);
    // No numbers for unit 106 at any level: the level stays.
    EXPECT_EQ(mgr().UpgradeBuildingLevel(106), 0);
    // A type the record does not hold.
    EXPECT_EQ(mgr().UpgradeBuildingLevel(999), 0);

    EXPECT_EQ(mgr().UpgradeHeroLevel(1), 2);
    EXPECT_EQ(mgr().GetHeroLevel(1), 2);
    EXPECT_EQ(PlayerData::FromJson(ReadFile(File()))->heroes[0].lv, 2);
}

TEST_F(PlayerDataUpgradeTest, ManaCapacityGrowsWithTheWall) {
    EXPECT_FLOAT_EQ(mgr().GetMaxMp(), 100);
    mgr().playerData->heroes[0].lv = 4;
    // Capacity is initAtk plus atkAdd for each level above the first: at level 1 it is 100, at
    // level 4 it is 100 + 3 * 20 = 160.
    EXPECT_FLOAT_EQ(mgr().GetMaxMp(), 160);
    EXPECT_FLOAT_EQ(mgr().MpRestoreSpeed(), 1);
}

} // namespace
