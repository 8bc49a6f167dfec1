/*
 * Checks the camp's town from the record up to the dialogs: build points that open with the wall
 * level, tiles that stand on them, the gold mine with its workers and offline coins, and the
 * windows that buy, place and upgrade buildings. A test usually writes levels, positions and the
 * mine's last time first and then loads the town, which reads them. A change made to the record
 * after that needs a call such as RefreshBuildPoints, RefreshPos or OnUpgrade before the town
 * shows it. The player record, the prefs and the currency are shared by town and dialogs, so many
 * tests note the coins first and compare afterwards. The text wrapping and the offline sum are
 * plain functions and are tested without a town.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/template/Instantiate.h"
#include "engine/template/Template.h"
#include "engine/ui/Text.h"
#include "game/camp/BuildingInfo.h"
#include "game/camp/BuildingPosMono.h"
#include "game/camp/CitizenBase.h"
#include "game/camp/GoldMineTile.h"
#include "game/camp/SelfBuildingCtrl.h"
#include "game/camp/TileBase.h"
#include "game/data/SoldierModel.h"
#include "game/data/Table.h"
#include "game/player/CPlayerPrefs.h"
#include "game/player/CurrencyManager.h"
#include "game/player/PrefKeys.h"
#include "game/screens/GoldMineDetailDialog.h"
#include "game/screens/TipsDialog.h"
#include "game/screens/TownDetailDialog.h"
#include "game/screens/TownSelectDialog.h"
#include "game/screens/TownSelectItem.h"
#include "game/util/TimeUtil.h"
#include "tests/game/screens/ScreenDialogFixture.h"

namespace camp_test {
namespace {

using Clock = std::chrono::system_clock;

// The shipped town on the shipped tables, with the player record's buildings as the test sets them.
class TownTest : public screens_test::ScreenDialogTest {
protected:
    PlayerData& Record() { return *PlayerDataManager::Instance().playerData; }
    // Returns a reference into the record, so writing through it changes what the town and the
    // dialogs read. Tests that want a building's data without touching the record copy it into a
    // TileData of their own. A type the record lacks throws, which fails the test.
    TileData& Building(BuildingType type) {
        for (TileData& b : Record().buildings)
            if (b.buildingType == type)
                return b;
        throw std::logic_error("no such building");
    }
    // The wall has no field of its own here: its level is that of hero 1. A town already loaded
    // keeps its locks until RefreshBuildPoints runs.
    void SetWallLevel(int lv) {
        for (HeroData& h : Record().heroes)
            if (h.heroId == 1)
                h.lv = lv;
    }
    // The short run lets the new objects start, and the mine's offline credit is paid within it,
    // so the stored time and the levels must be set before this call. The check is an EXPECT
    // because an ASSERT cannot be used in a function that returns a value.
    SelfBuildingCtrl* LoadTown() {
        engine::GameObject* town = engine::Instantiate("Prefabs/Town");
        EXPECT_NE(town, nullptr) << engine::Template::LastError();
        Run(0.05);
        return SelfBuildingCtrl::Ins();
    }
    // Position 0 is the gold mine's place; the build points are numbered from 101 to 107.
    BuildingPosMono* Point(int pos) { return SelfBuildingCtrl::Ins()->GetPoint(pos); }
    GoldMineTile* Mine() { return dynamic_cast<GoldMineTile*>(Point(0)->tile.get()); }
    // Gives an empty string if the tile, its Body child or the renderer is missing, so a
    // comparison with a sprite name fails instead of crashing.
    static std::string SpriteOf(TileBase* tile) {
        auto* body = tile ? tile->transform()->Find("Body") : nullptr;
        auto* sr = body ? body->gameObject()->GetComponent<engine::SpriteRenderer>() : nullptr;
        return sr ? sr->sprite() : std::string();
    }
    // Collects the texts in the order of the dialog list and skips entries that are no longer
    // live. Tests that expect one particular message among several look at the last one.
    std::vector<std::string> Tips() const {
        std::vector<std::string> out;
        for (const auto& e : Dialog::dialogs)
            if (auto* t = Dialog::IsLive(e) ? dynamic_cast<TipsDialog*>(e.get()) : nullptr)
                out.push_back(t->dialogContext.tipsContext);
        return out;
    }
    // Sets the mine's last stored time back by d. A negative d puts it in the future, as if the
    // clock had been turned back since. The cast is needed because d counts in doubles and the
    // clock in whole ticks.
    void AwayFor(std::chrono::duration<double> d) {
        CPlayerPrefs::SetDateTime(PrefKeys::GoldMineLastTime,
                                  Clock::now() - std::chrono::duration_cast<Clock::duration>(d));
    }
};

struct LockCase {
    int wallLevel;
    // Points open in order from 101, so a count of 2 means that 101 and 102 are open and 103 is
    // the first locked one.
    int open;              // build points open
    std::string firstLock; // the first locked point's text
};

class TownLockTest : public TownTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(TownLockTest, BuildPointsOpenWithTheWallLevel) {
    const LockCase& c = GetParam();
    SetWallLevel(c.wallLevel);
    ASSERT_NE(LoadTown(), nullptr);
    for (int i = 0; i < 7; ++i) {
        BuildingPosMono* p = Point(101 + i);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->isLock, i >= c.open) << "point " << 101 + i;
        EXPECT_TRUE(p->Clickable()) << "open and locked points both take taps";
        EXPECT_EQ(p->display->gameObject()->activeSelf(), i < c.open);
        EXPECT_EQ(p->lockSprite->gameObject()->activeSelf(), i >= c.open);
    }
    // The rows open at most two of the seven points, so this number still names a real point.
    BuildingPosMono* firstLocked = Point(101 + c.open);
    EXPECT_EQ(firstLocked->lockDes, c.firstLock);
    EXPECT_EQ(firstLocked->lockText->text(), c.firstLock);
    EXPECT_TRUE(firstLocked->lockText->transform()->parent()->gameObject()->activeSelf());
    // The gold mine's place is inert: no marker, no lock, no taps of its own.
    EXPECT_FALSE(Point(0)->Clickable());
    EXPECT_FALSE(Point(0)->isLock);
}

// Level 19 is one short of the first point and 20 just reaches it. Level 35 lies between two
// steps: the point for 30 is open and the next one asks for 40.
INSTANTIATE_TEST_SUITE_P(WallLevels, TownLockTest,
                         ::testing::Values(LockCase{19, 0, "Require castle lv 20"},
                                           LockCase{20, 1, "Require castle lv 30"},
                                           LockCase{35, 2, "Require castle lv 40"}));

TEST_F(TownTest, AWallUpgradeOpensTheNextPointAndALockedTapOnlyTells) {
    // One level below what point 102 needs, so the tap must give the reason and open no list.
    SetWallLevel(29);
    LoadTown();
    Point(102)->Click3D();
    EXPECT_FALSE(Dialog::CheckDialogShowing("TownSelectDialog"));
    EXPECT_EQ(Tips(), std::vector<std::string>{"Require castle lv 30"});
    SetWallLevel(30);
    // Writing the level into the record does not unlock anything in the loaded town; this call
    // compares the points with the wall level again.
    SelfBuildingCtrl::Ins()->RefreshBuildPoints();
    EXPECT_FALSE(Point(102)->isLock);
    Point(102)->Click3D();
    EXPECT_TRUE(Dialog::CheckDialogShowing("TownSelectDialog"));
}

struct TemplateCase {
    BuildingType type;
    int lv;
    std::string sprite; // empty: no tile at all
};

class TileTemplateTest : public TownTest, public ::testing::WithParamInterface<TemplateCase> {};

TEST_P(TileTemplateTest, AMissingLevelFallsBackToTheNearestLowerOne) {
    const TemplateCase& c = GetParam();
    LoadTown();
    // A copy, so the record's own building keeps its level and position while the tile is made
    // from the changed data.
    TileData data = Building(c.type);
    data.lv = c.lv;
    data.pos = 101;
    TileBase* tile = SelfBuildingCtrl::Ins()->CreateTile(data, false);
    if (c.sprite.empty()) {
        EXPECT_EQ(tile, nullptr);
        return;
    }
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(SpriteOf(tile), c.sprite);
    // The fallback chooses the look alone: a gold mine of level 12 wears the level 10 sprite and
    // still reports 12.
    EXPECT_EQ(tile->Lv(), c.lv) << "the tile keeps its own level";
    EXPECT_EQ(tile->gameObject()->name(), CsvHandle::EnumName(c.type));
    EXPECT_EQ(tile->transform()->parent(), Point(101)->transform());
}

// The repairer of level 3 and the mine of level 12 have to fall back, while the mine's levels 4
// and 0 have a look of their own. The mine therefore stands even before it is bought, unlike the
// market.
INSTANTIATE_TEST_SUITE_P(Levels, TileTemplateTest,
                         ::testing::Values(TemplateCase{BuildingType::Repairer, 3, "town/Repairer"},
                                           TemplateCase{BuildingType::GoldMine, 12, "town/GoldMine_lv10"},
                                           TemplateCase{BuildingType::GoldMine, 4, "town/GoldMine_lv4"},
                                           TemplateCase{BuildingType::GoldMine, 0, "town/GoldMine_lv0"},
                                           // Level 0 stands only for itself: no tile of an unbought building.
                                           TemplateCase{BuildingType::Market, 0, ""}));

TEST_F(TownTest, TheSameBuildingAgainKeepsItsTileAndAnotherReplacesIt) {
    LoadTown();
    BuildingPosMono* p = Point(101);
    TileData market = Building(BuildingType::Market);
    market.lv = 1;
    market.pos = 101;
    p->CreateSelfBuilding(market);
    TileBase* first = p->tile.get();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(p->buildPoint->activeSelf());
    // The same type at the same level must not build a new tile, which the unchanged pointer
    // shows.
    p->CreateSelfBuilding(market);
    EXPECT_EQ(p->tile.get(), first);
    // An empty optional clears the point. The tile is gone and the marker back after the short run
    // that follows.
    p->CreateSelfBuilding(std::nullopt);
    Run(0.02);
    EXPECT_EQ(p->tile.get(), nullptr);
    EXPECT_TRUE(p->buildPoint->activeSelf());
}

// Every building's sign tells of its own kind: its icon, its description from the unit table and the level
// the player has of it; the gold mine's follows an upgrade.
TEST_F(TownTest, EachBuildingsSignShowsItsIconDescriptionAndTheLevelHeld) {
    const BuildingType kinds[] = {BuildingType::Repairer,
                                  BuildingType::TownHall,
                                  BuildingType::MysteriousCrystal_Blue,
                                  BuildingType::Guardhouse_Archer,
                                  BuildingType::Guardhouse_Infantry,
                                  BuildingType::MysteriousCrystal_Yellow,
                                  BuildingType::Market};
    Building(BuildingType::GoldMine).lv = 3;
    LoadTown();
    auto units = Tessel::Table::Table<SoldierModel>::Ins();
    // Gives null unless the tile carries exactly one sign, so a missing sign and a doubled one
    // both fail the test.
    auto signOf = [](TileBase* tile) {
        auto infos = tile ? tile->GetComponentsInChildren<BuildingInfo>() : std::vector<BuildingInfo*>{};
        return infos.size() == 1 ? infos.front() : nullptr;
    };
    for (BuildingType kind : kinds) {
        SCOPED_TRACE(CsvHandle::EnumName(kind));
        const int type = static_cast<int>(kind);
        // A reference on purpose: the sign shows the level held in the record, so the level has to
        // be written there and not into a copy.
        TileData& b = Building(kind);
        b.lv = 1;
        b.pos = 101;
        Point(101)->CreateSelfBuilding(b);
        Run(0.05);
        BuildingInfo* sign = signOf(Point(101)->tile.get());
        ASSERT_NE(sign, nullptr);
        EXPECT_EQ(sign->buildingType, type);
        EXPECT_EQ(sign->icon->sprite(), "icons/building/" + std::to_string(type));
        EXPECT_EQ(sign->levelText->text(), "Lv.1");
        // Wrapping puts a line break where a space was, so turning the breaks back into spaces
        // must give the table's text again. A word cut off at the end would show here.
        std::string desc = sign->desc->text();
        std::replace(desc.begin(), desc.end(), '\n', ' ');
        EXPECT_EQ(desc, units->GetModel(type)->des) << "the lines hold the whole description";
        // The seven kinds take turns on point 101, so each is taken off in the record and on the
        // map before the next one comes.
        b.pos = -1;
        Point(101)->CreateSelfBuilding(std::nullopt);
        Run(0.02);
    }
    BuildingInfo* mineSign = signOf(Mine());
    ASSERT_NE(mineSign, nullptr);
    EXPECT_EQ(mineSign->levelText->text(), "Lv.3");
    Building(BuildingType::GoldMine).lv = 4;
    Mine()->OnUpgrade();
    EXPECT_EQ(mineSign->levelText->text(), "Lv.4");
}

// With a length of 17, "Traders buy the" has 15 characters and the next word would make it 21, so
// the line ends there. A length of 0 turns wrapping off, and a word longer than the limit stays
// whole on its own line.
TEST(BuildingInfoWrap, LinesBreakAtSpacesWithinTheLength) {
    struct Case {
        const char* text;
        int length;
        const char* lines;
    };
    const Case cases[] = {
        {"Traders buy the loot: kill coins +10%.", 17, "Traders buy the\nloot: kill coins\n+10%."},
        {"Traders buy the loot", 0, "Traders buy the loot"},
        {"Unbreakableword here", 5, "Unbreakableword\nhere"},
        {"", 17, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BuildingInfo::Wrap(c.text, c.length), c.lines) << c.text;
}

TEST_F(TownTest, TownAttributesAddEachTileOnce) {
    LoadTown();
    // Taken before anything is built, and on the same controller as the second sum below, so a
    // total that carried over or counted a tile twice would show up as a wrong rate.
    const TownAttribute none = SelfBuildingCtrl::Ins()->HandAttributeOnBattle();
    // Only the unbought gold mine stands: nothing at all.
    EXPECT_EQ(none.hpRate + none.atkRate + none.defenseRate + none.reduceCDRate, 0);
    EXPECT_TRUE(none.specific_HpRate.empty() && none.specific_atkRate.empty() &&
                none.specific_DefenseRate.empty() && none.specific_ReduceCDRate.empty());

    int pos = 101;
    for (BuildingType t : {BuildingType::Repairer, BuildingType::Guardhouse_Archer,
                           BuildingType::Guardhouse_Infantry, BuildingType::MysteriousCrystal_Yellow}) {
        TileData& b = Building(t);
        b.lv = 1;
        b.pos = pos;
        // The record is written first, then the point is refreshed from it. The increment comes
        // after the call, so the building's position and the refreshed point are the same number,
        // from 101 to 104.
        SelfBuildingCtrl::Ins()->RefreshPos(pos++);
    }
    const TownAttribute att = SelfBuildingCtrl::Ins()->HandAttributeOnBattle();
    EXPECT_FLOAT_EQ(att.defenseRate, 0.1f);
    EXPECT_FLOAT_EQ(att.specific_atkRate.at(ArmyType::WallArcher), 0.3f);
    EXPECT_FLOAT_EQ(att.specific_atkRate.at(ArmyType::Zeus), 0.2f);
    EXPECT_FLOAT_EQ(att.specific_ReduceCDRate.at(ArmyType::Dante), 0.15f);
    // Uses count because at would throw for a key that is not there.
    EXPECT_EQ(att.specific_ReduceCDRate.count(ArmyType::WallArcher), 0u) << "heroes only";
    EXPECT_EQ(att.atkRate, 0);
}

// Two workers with an income of 5 make 4000 coins an hour. Half an hour would be 2000 and is
// capped at 1000; a tenth of a minute is 6.67 and becomes 6; a negative time gives 0. The huge
// last value is far beyond an int, so the cap has to be applied before the conversion.
TEST(GoldMineCredit, OfflineCoinsAreTruncatedAndCapped) {
    GoldMineTile::Model m;
    m.workersCount = 2;
    m.income = 5;
    m.maxCapacity = 1000;
    ASSERT_EQ(m.coinByHour(), 4000);
    struct Case {
        double hours;
        int coins;
    };
    for (const Case& c : {Case{0.5, 1000}, Case{0.1 / 60, 6}, Case{0.99 / 4000, 0}, Case{1.0 / 4000, 1},
                          Case{-3, 0}, Case{1e12, 1000}})
        EXPECT_EQ(GoldMineTile::OfflineCoins(c.hours, m), c.coins) << c.hours << " hours";
}

TEST_F(TownTest, TheFirstVisitOnlyStoresTheTime) {
    // Without a stored time there is no span to pay for. The mine is at level 3 here, so the
    // absent coins come from the missing time and not from an unbought mine.
    ASSERT_FALSE(CPlayerPrefs::HasKey(PrefKeys::GoldMineLastTime));
    Building(BuildingType::GoldMine).lv = 3;
    const int coins = CurrencyManager::Instance().Coins();
    LoadTown();
    EXPECT_EQ(CurrencyManager::Instance().Coins(), coins);
    EXPECT_TRUE(CPlayerPrefs::HasKey(PrefKeys::GoldMineLastTime));
    EXPECT_TRUE(Tips().empty());
}

TEST_F(TownTest, HalfAnHourAwayCreditsTheCapAndSaysSo) {
    Building(BuildingType::GoldMine).lv = 3; // 2 workers x 2 coins: 1600 an hour, capacity 1200
    // An hour would earn 1600, which is over the capacity of 1200 that the mine reaches after 45
    // minutes.
    AwayFor(std::chrono::hours(1));
    const int coins = CurrencyManager::Instance().Coins();
    LoadTown();
    EXPECT_EQ(Mine()->lastOfflineCoins, 1200);
    EXPECT_EQ(CurrencyManager::Instance().Coins(), coins + 1200);
    EXPECT_EQ(Tips(), std::vector<std::string>{"+1200 coins while you were away"});
    const auto stored = CPlayerPrefs::GetDateTime(PrefKeys::GoldMineLastTime);
    EXPECT_LT(Clock::now() - stored, std::chrono::seconds(5)) << "the time moves to now";
}

TEST_F(TownTest, LessThanACoinCreditsNothingButStillMovesTheTime) {
    Building(BuildingType::GoldMine).lv = 3; // 1600 coins an hour: one coin every 2.25 s
    AwayFor(std::chrono::milliseconds(500));
    const int coins = CurrencyManager::Instance().Coins();
    LoadTown();
    EXPECT_EQ(CurrencyManager::Instance().Coins(), coins);
    // The stored time was already 500 ms old before the load, so an age under 400 ms proves that
    // it was written anew.
    EXPECT_LT(Clock::now() - CPlayerPrefs::GetDateTime(PrefKeys::GoldMineLastTime),
              std::chrono::milliseconds(400));
}

TEST_F(TownTest, AClockSetBackCreditsNothing) {
    Building(BuildingType::GoldMine).lv = 3;
    AwayFor(-std::chrono::hours(5));
    const int coins = CurrencyManager::Instance().Coins();
    LoadTown();
    EXPECT_EQ(CurrencyManager::Instance().Coins(), coins);
    // The absolute value matters: a time left five hours ahead would give a negative difference,
    // which is also below five seconds.
    EXPECT_LT(std::chrono::abs(Clock::now() - CPlayerPrefs::GetDateTime(PrefKeys::GoldMineLastTime)),
              std::chrono::seconds(5));
}

TEST_F(TownTest, TheMinePaysTheHoursOfTheDeviceClockASimulationPutsIn) {
    // A clock that stands still: however long the town takes to load, the mine pays exactly the time the
    // clock moved and stores the clock's own time.
    struct Restore {
        // Runs however the test ends, so the standing clock cannot leak into later tests.
        ~Restore() { Foundation::TimeUtil::SetDeviceClock({}); }
    } restore;
    const Clock::time_point at = std::chrono::sys_days{std::chrono::year{2026} / 1 / 1};
    Foundation::TimeUtil::SetDeviceClock([at] { return at; });
    Building(BuildingType::GoldMine).lv = 3; // 1600 coins an hour
    // Nine seconds at 1600 coins an hour are 9 / 3600 * 1600 = 4 coins exactly. As the clock does
    // not move, the stored time can be compared for equality as well.
    CPlayerPrefs::SetDateTime(PrefKeys::GoldMineLastTime, at - std::chrono::seconds(9));
    const int coins = CurrencyManager::Instance().Coins();
    LoadTown();
    EXPECT_EQ(CurrencyManager::Instance().Coins(), coins + 4);
    EXPECT_EQ(CPlayerPrefs::GetDateTime(PrefKeys::GoldMineLastTime), at);
}

TEST_F(TownTest, AnUpgradeAddsAWorkerAtOnceAtTheLastRoutePoint) {
    Building(BuildingType::GoldMine).lv = 4; // 2 workers
    LoadTown();
    Run(2.5);
    GoldMineTile* mine = Mine();
    ASSERT_NE(mine, nullptr);
    ASSERT_EQ(mine->citizenBases.size(), 2u);
    CitizenBase* oldest = mine->citizenBases[0].get();
    Building(BuildingType::GoldMine).lv = 5; // 3 workers
    mine->OnUpgrade();
    // No time is run between the upgrade and this check, so the worker must be made inside
    // OnUpgrade. It is appended at the end of the list, and the older ones keep their places.
    ASSERT_EQ(mine->citizenBases.size(), 3u) << "the new worker comes at once";
    EXPECT_EQ(mine->citizenBases[0].get(), oldest) << "the others keep walking";
    const engine::Vector3 d =
        mine->citizenBases[2]->transform()->position() - mine->points.back()->position();
    EXPECT_LT(d.magnitude(), 0.01f);
    Building(BuildingType::GoldMine).lv = 4;
    // Workers are dropped from the front of the list, so the first entry is now another one. The
    // old pointer is compared from here on but no longer followed.
    mine->OnUpgrade();
    Run(0.1);
    ASSERT_EQ(mine->citizenBases.size(), 2u) << "a lower count drops the oldest";
    EXPECT_NE(mine->citizenBases[0].get(), oldest);
}

TEST_F(TownTest, WorkersDeliverAtTheLastPointOnlyAndAOnePointRouteAlwaysDelivers) {
    Building(BuildingType::GoldMine).lv = 3; // income 2
    LoadTown();
    GoldMineTile* mine = Mine();
    ASSERT_FALSE(mine->citizenBases.empty());
    CitizenBase* worker = mine->citizenBases[0].get();
    const int coins = CurrencyManager::Instance().Coins();
    // The arrival is reported by hand and no time runs in between, so the coins can come from
    // these calls alone. On a longer route index 0 is not the end and pays nothing.
    mine->TargetCallBack(worker, 0);
    EXPECT_EQ(CurrencyManager::Instance().Coins(), coins);
    mine->TargetCallBack(worker, static_cast<int>(worker->targets.size()) - 1);
    EXPECT_EQ(CurrencyManager::Instance().Coins(), coins + 2);
    // With one point left, index 0 is also the last one, so the arrival pays again: 2 + 2 = 4 in
    // total.
    worker->targets.resize(1);
    mine->TargetCallBack(worker, 0);
    EXPECT_EQ(CurrencyManager::Instance().Coins(), coins + 4);
}

TEST_F(TownTest, WorkersWalkTheRouteAndBringCoins) {
    Building(BuildingType::GoldMine).lv = 1; // one worker, one coin a pass
    engine::Instantiate("Scenes/Camp");
    Run(0.1);
    // Read after the scene has started, so a credit paid at the start is not mistaken for a
    // delivery. How many passes fit into the 40 seconds is left open, hence the comparison for
    // more.
    const int coins = CurrencyManager::Instance().Coins();
    Run(40);
    EXPECT_GT(CurrencyManager::Instance().Coins(), coins) << "a pass of the route pays the income";
}

TEST_F(TownTest, TheGoldMineUpgradeChecksInOrderAndSpendsOnlyWhenAllHold) {
    struct Case {
        int lv, diamonds, contracts;
        std::string tip; // empty: the upgrade goes through
    };
    // Each refused row lacks just one thing, so its tip can be told from the others. The last row
    // holds exactly the price at level 3, 10 diamonds and 2 contracts, and must end with none of
    // either.
    const std::vector<Case> cases{{10, 999, 99, "Max level"},
                                  {3, 9, 99, "not enough diamond"},
                                  {3, 999, 1, "Kill Boss to get contract"},
                                  {3, 10, 2, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tip);
        // Closes the window and tips of the row before, so the last tip belongs to this row.
        Dialog::CloseAllDialogs(false);
        Run(0.05);
        Building(BuildingType::GoldMine).lv = c.lv;
        CurrencyManager& money = CurrencyManager::Instance();
        money.SetDiamond(c.diamonds);
        money.SetContract(c.contracts);
        int upgrades = 0;
        auto* d = GoldMineDetailDialog::ShowDialog(0, Building(BuildingType::GoldMine), [&] { ++upgrades; });
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->levelTxt->text(), "Lv " + std::to_string(c.lv));
        d->OnUpgradeClick();
        if (c.tip.empty()) {
            EXPECT_EQ(Building(BuildingType::GoldMine).lv, c.lv + 1);
            EXPECT_EQ(money.Diamond(), 0);
            EXPECT_EQ(money.Contract(), 0);
            EXPECT_EQ(upgrades, 1);
            EXPECT_EQ(d->levelTxt->text(), "Lv " + std::to_string(c.lv + 1));
        } else {
            EXPECT_EQ(Tips().back(), c.tip);
            EXPECT_EQ(Building(BuildingType::GoldMine).lv, c.lv);
            EXPECT_EQ(money.Diamond(), c.diamonds);
            EXPECT_EQ(money.Contract(), c.contracts);
            EXPECT_EQ(upgrades, 0);
        }
    }
}

TEST_F(TownTest, BuyingFromAPointPlacesItThereAndPlacingTakesTheOtherOneOff) {
    SetWallLevel(40);
    LoadTown();
    CurrencyManager::Instance().SetCoins(2000);
    TileData market = Building(BuildingType::Market);
    auto* d = TownDetailDialog::ShowDialog(101, market, nullptr);
    ASSERT_NE(d, nullptr);
    // With 2000 coins against a price of 25000 the purchase must stop before it changes anything.
    // The same window is then used again once the coins are enough.
    d->OnBuyClick();
    EXPECT_EQ(Tips().back(), "Coins not enough");
    EXPECT_EQ(Building(BuildingType::Market).lv, 0);
    EXPECT_EQ(CurrencyManager::Instance().Coins(), 2000);

    CurrencyManager::Instance().SetCoins(30000);
    d->OnBuyClick();
    EXPECT_EQ(CurrencyManager::Instance().Coins(), 30000 - 25000);
    EXPECT_EQ(Building(BuildingType::Market).lv, 1);
    // Buying from a point also places the building on it, so the window now offers removal instead
    // of purchase.
    EXPECT_EQ(Building(BuildingType::Market).pos, 101);
    EXPECT_EQ(Point(101)->tile->Type(), BuildingType::Market);
    EXPECT_TRUE(d->removeTr->gameObject()->activeSelf());
    EXPECT_FALSE(d->buyTr->gameObject()->activeSelf());

    // An owned repairer placed on the market's point takes the market off the map; it stays owned.
    Building(BuildingType::Repairer).lv = 1;
    auto* other = TownDetailDialog::ShowDialog(101, Building(BuildingType::Repairer), nullptr);
    ASSERT_TRUE(other->equipTr->gameObject()->activeSelf());
    other->OnEquipClick();
    Run(0.02);
    // A position of -1 means off the map, while the level alone tells that the building is owned.
    EXPECT_EQ(Building(BuildingType::Market).pos, -1);
    EXPECT_EQ(Building(BuildingType::Market).lv, 1);
    EXPECT_EQ(Building(BuildingType::Repairer).pos, 101);
    EXPECT_EQ(Point(101)->tile->Type(), BuildingType::Repairer);
    // Moving the repairer to the next point empties the first.
    auto* move = TownDetailDialog::ShowDialog(102, Building(BuildingType::Repairer), nullptr);
    ASSERT_TRUE(move->removeTr->gameObject()->activeSelf());
    move->OnEquipClick();
    Run(0.02);
    EXPECT_EQ(Point(101)->tile.get(), nullptr);
    EXPECT_EQ(Point(102)->tile->Type(), BuildingType::Repairer);
    move->OnRemoveClick();
    Run(0.02);
    EXPECT_EQ(Building(BuildingType::Repairer).pos, -1);
    EXPECT_EQ(Point(102)->tile.get(), nullptr);

    // Everything is in the saved record.
    PlayerDataManager::Instance().LoadSavedData();
    EXPECT_EQ(Building(BuildingType::Market).lv, 1);
    EXPECT_EQ(Building(BuildingType::Repairer).pos, -1);
    std::vector<std::string> actions;
    for (const auto& e : RealTimeEvents())
        if (e.size() >= 3 && e[1] == "town_build")
            actions.push_back(e[2]);
    // A purchase reports its placing before the buying, which gives the first two entries. The
    // repairer's placing and its move are an equip each, and the refused purchase left no event.
    EXPECT_EQ(actions, (std::vector<std::string>{"equip", "buy", "equip", "equip", "remove"}));
}

TEST_F(TownTest, TheSelectListShowsTheSwappableBuildingsWithTheirState) {
    SetWallLevel(30);
    // Sets up three states: the town hall stands on the map, the market is owned but not placed,
    // and the others are left as the record has them.
    Building(BuildingType::TownHall).lv = 1;
    Building(BuildingType::TownHall).pos = 101;
    Building(BuildingType::Market).lv = 1;
    LoadTown();
    Point(101)->Click3D();
    auto* list = dynamic_cast<TownSelectDialog*>(Dialog::GetShowingDialog("TownSelectDialog"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->titleText->text(), "Town");
    ASSERT_EQ(list->townItems.size(), 7u) << "every building but the gold mine";
    for (const auto& ref : list->townItems) {
        TownSelectItem* card = ref.get();
        // The three marks exclude each other: placed, owned but not placed, and not owned. An
        // unbought building has level 0 but its card reads Lv.1.
        const bool owned = card->data.lv > 0, placed = card->data.pos >= 0;
        SCOPED_TRACE(card->gameObject()->name());
        EXPECT_EQ(card->townLv->text(), "Lv.1") << "levels read at least 1";
        EXPECT_EQ(card->equipImg->gameObject()->activeSelf(), placed);
        EXPECT_EQ(card->ownTr->gameObject()->activeSelf(), owned && !placed);
        EXPECT_EQ(card->buyTxt->gameObject()->activeSelf(), !owned);
    }
    EXPECT_EQ(list->townItems[1]->gameObject()->name(), "Card_TownHall");
    // The town hall stands on the tapped point 101, so its card has the chosen background, while
    // the first card keeps the normal one.
    EXPECT_EQ(list->townItems[1]->bg->sprite(), list->townItems[1]->chooseBg);
    EXPECT_EQ(list->townItems[0]->bg->sprite(), list->townItems[0]->normalBg);
    EXPECT_EQ(TownSelectDialog::ShowDialog(101, 0), nullptr) << "one at a time";
}

} // namespace
} // namespace camp_test
