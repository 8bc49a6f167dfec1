/*
 * Covers the battle grid: which positions are open for a wall level, who may stand on them, and
 * what a tap on the unit there does. Most tests first edit the player's record, then load a
 * battle, since loading reads that record, and put units on positions by assigning the soldier
 * field. Taps are made by calling Click3D directly and are counted through the CLICK_HERO event.
 * The later tests follow the first battle's skill guide, which stops the clock until the right
 * hero is tapped, and the end of the battle.
 */
#include <gtest/gtest.h>

#include "engine/host/Host.h"
#include "game/app/AppEvent.h"
#include "game/app/Reg.h"
#include "game/battle/SoldierPosMagr.h"
#include "game/battle/SoldierPosMono.h"
#include "game/screens/DuriduriDragGuideDialog.h"
#include "game/screens/EnemyAttackBattleCanvas.h"
#include "game/screens/TipsDialog.h"
#include "tests/game/battle/fixtures/BattleFixture.h"

namespace battle_test {
namespace {

// The wall is the record with heroId 1, and its level sets how many positions open. Without such a
// record nothing changes.
void SetWallLevel(int lv) {
    for (HeroData& h : PlayerDataManager::Instance().playerData->heroes)
        if (h.heroId == 1)
            h.lv = lv;
}

// The record's heroes leave the grid, so a test can put its own units there.
void UnplaceHeroes() {
    // The wall keeps its place; the other heroes get -1, which is no grid position.
    for (HeroData& h : PlayerDataManager::Instance().playerData->heroes)
        if (h.heroId != 1)
            h.pos = -1;
}

// One wall level and the number of positions it should open, counted from position 1.
struct GridCase {
    int wallLevel;
    int open;
};

class SoldierPosGridTest : public BattleTest, public ::testing::WithParamInterface<GridCase> {};

TEST_P(SoldierPosGridTest, TheWallsGridCountOpensPositionsOneToN) {
    const GridCase c = GetParam();
    SetWallLevel(c.wallLevel);
    LoadBattle({});
    SoldierPosMagr* grid = SoldierPosMagr::Instance();
    // Fatal, because the loop below dereferences the result for each position up to 16. For level
    // 5 it expects 1 to 5 clickable and 6 to 16 closed.
    ASSERT_EQ(grid->monos.size(), 16u);
    for (int pos = 1; pos <= 16; ++pos)
        EXPECT_EQ(grid->GetMono(pos)->Clickable(), pos <= c.open) << "position " << pos;
}

// Levels 80 and 200 both give 16, which is the whole grid, so a higher wall opens nothing more.
INSTANTIATE_TEST_SUITE_P(WallLevels, SoldierPosGridTest,
                         ::testing::Values(GridCase{1, 3}, GridCase{2, 4}, GridCase{5, 5}, GridCase{10, 7},
                                           GridCase{80, 16}, GridCase{200, 16}));

using SoldierPosTest = BattleTest;

TEST_F(SoldierPosTest, PositionZeroAndEnemyGridsNeverOpen) {
    // The arguments are the position, the number of open positions and whether the grid is the
    // enemy's. Position 16 with 16 open shows that the upper bound is inclusive.
    EXPECT_FALSE(SoldierPosMagr::IsEnabled(0, 16, false));
    EXPECT_FALSE(SoldierPosMagr::IsEnabled(-1, 16, false));
    EXPECT_FALSE(SoldierPosMagr::IsEnabled(3, 16, true));
    EXPECT_TRUE(SoldierPosMagr::IsEnabled(16, 16, false));
}

TEST_F(SoldierPosTest, AWallUpgradeOpensPositionsWithAPuffOfSmoke) {
    SetWallLevel(1);
    LoadBattle({});
    std::vector<std::string> effects;
    // Each effect is noted as its name and its scale cut to a whole number, so a scale of 2 reads
    // "@2".
    UnitHooks::showEffect = [&](const std::string& name, engine::Vector3, engine::Transform*, float scale) {
        effects.push_back(name + "@" + std::to_string(static_cast<int>(scale)));
        return nullptr;
    };
    SetWallLevel(3);
    // Level 1 opens three positions and level 3 opens five, so this refresh opens 4 and 5 and two
    // puffs are expected.
    SoldierPosMagr::Instance()->RefreshMonosEnable();
    EXPECT_EQ(effects, (std::vector<std::string>{"AppearSmoke@2", "AppearSmoke@2"}));
    EXPECT_TRUE(SoldierPosMagr::Instance()->GetMono(5)->Clickable());
    effects.clear();
    // Nothing new opens on the second refresh: the smoke belongs to the change from closed to
    // open, not to being open.
    SoldierPosMagr::Instance()->RefreshMonosEnable();
    EXPECT_TRUE(effects.empty());
}

TEST_F(SoldierPosTest, OnlyUnitsOfThePositionsRoleCategoryMayStandThere) {
    LoadBattle({});
    SoldierPosMagr* grid = SoldierPosMagr::Instance();
    // Position 1 takes 30001 and refuses 10001, position 6 does the reverse with its own pair, and
    // 17 lies past the grid's sixteen, so it refuses a unit that position 1 takes.
    EXPECT_TRUE(grid->CanSet(1, 30001));
    EXPECT_FALSE(grid->CanSet(1, 10001));
    EXPECT_TRUE(grid->CanSet(6, 10001));
    EXPECT_FALSE(grid->CanSet(6, 30002));
    EXPECT_FALSE(grid->CanSet(17, 30001));
}

TEST_F(SoldierPosTest, ATapCastsOnlyDuringTheBattleAndInAGuideOnlyForTheFirstHero) {
    SetWallLevel(3);
    UnplaceHeroes();
    LoadBattle({Wave(1, {20001, "FixtureDot"}, 60), Wave(1, {20001, "FixtureDot"})});
    SoldierPosMono* one = SoldierPosMagr::Instance()->GetMono(1);
    SoldierPosMono* two = SoldierPosMagr::Instance()->GetMono(2);
    one->soldier =
        SoldierUtil::CreateSoldier({}, one->heroContainer.get(), Kind({30001, "FixtureDot"}), false);
    two->soldier =
        SoldierUtil::CreateSoldier({}, two->heroContainer.get(), Kind({30002, "FixtureDot"}), false);
    // The host's analytics hear each cast made by a tap.
    const std::string analytics = Core::Reg::GetJavaClassName("analytics.AnalyticsHelper");
    std::vector<std::string> reported;
    // The handler is registered before Initialize runs, and Initialize runs again once the handler
    // is gone, so the platform side does not go on with this test's fake.
    engine::Host::RegisterCall(analytics, "sendRealTimeEvents", [&](const engine::HostArgs& a) {
        reported.push_back(a.at(0) + "/" + a.at(1) + "/" + a.at(2));
        return engine::HostValue{};
    });
    Core::Reg::PlatformAPI().Initialize();
    int taps = 0;
    // The listener stays in a variable because removal needs the same object, and it must be
    // removed before the test ends since it counts into a local.
    auto listener = Core::Events::EventListener([&](Core::Events::AppEvent&) { ++taps; });
    Core::Reg::EventDispatcher().AddEventListener(Core::Events::AppEventType::CLICK_HERO, listener);
    one->Click3D();
    EXPECT_EQ(taps, 0);
    ASSERT_TRUE(RunUntil([&] { return battle->startBattle; }, 2));
    EXPECT_TRUE(one->startBattle);
    one->Click3D();
    two->Click3D();
    EXPECT_EQ(taps, 2);
    Core::Reg::IsInGuide = true;
    // In a guide the tap on 30002 is dropped and the one on 30001 passes, so the count goes from 2
    // to 3; the last reported entry confirms which of them it was.
    two->Click3D();
    one->Click3D();
    EXPECT_EQ(taps, 3);
    EXPECT_EQ(reported,
              (std::vector<std::string>{"battle/skill/30001", "battle/skill/30002", "battle/skill/30001"}));
    Core::Reg::EventDispatcher().RemoveEventListener(Core::Events::AppEventType::CLICK_HERO, listener);
    engine::Host::UnregisterClass(analytics);
    Core::Reg::PlatformAPI().Initialize();
}

// The first battle's skill guide points at whoever stands on position 1: here not the first hero, whom a
// guide always lets through, so only the unit the hand points at can be cast and end the hold.
TEST_F(SoldierPosTest, TheFirstBattlesSkillGuideHoldsTheGameUntilTheHeroItPointsAtIsTapped) {
    // The mark must be gone before the battle starts, or the guide would count as already seen.
    CPlayerPrefs::DeleteKey(PrefKeys::ReleaseSkill);
    SetWallLevel(3);
    UnplaceHeroes();
    LoadBattle({Wave(1, {20001, "FixtureDot"}, 60), Wave(1, {20001, "FixtureDot"})});
    SoldierPosMono* one = SoldierPosMagr::Instance()->GetMono(1);
    SoldierPosMono* two = SoldierPosMagr::Instance()->GetMono(2);
    one->soldier =
        SoldierUtil::CreateSoldier({}, one->heroContainer.get(), Kind({30003, "FixtureDot"}), false);
    two->soldier =
        SoldierUtil::CreateSoldier({}, two->heroContainer.get(), Kind({30009, "FixtureDot"}), false);
    int taps = 0;
    auto listener = Core::Events::EventListener([&](Core::Events::AppEvent&) { ++taps; });
    Core::Reg::EventDispatcher().AddEventListener(Core::Events::AppEventType::CLICK_HERO, listener);

    ASSERT_TRUE(RunUntil([&] { return battle->startBattle; }, 2));
    EXPECT_TRUE(CPlayerPrefs::GetBool(PrefKeys::ReleaseSkill, false)) << "marked seen as the battle starts";
    const double start = engine::Time::timeAsDouble();
    ASSERT_TRUE(RunUntil([] { return Dialog::CheckDialogShowing("DuriduriDragGuideDialog"); }, 10));
    // The tolerance leaves room for whole frames: the dialog can be noticed only at the end of
    // one.
    EXPECT_NEAR(engine::Time::timeAsDouble() - start, EnemyAttackBattleCanvas::SKILL_GUIDE_DELAY, 0.1);
    EXPECT_TRUE(DuriduriDragGuideDialog::PointsAt(one->Soldier()->gameObject()));
    EXPECT_TRUE(Core::Reg::IsInGuide);
    EXPECT_EQ(engine::Time::timeScale(), 0);

    // The wrong hero is tapped first, while the guide is still up; after the right tap the guide
    // would be gone and this check would mean nothing.
    two->Click3D();
    Frames(2);
    EXPECT_EQ(taps, 0) << "a hero the guide does not point at is held back";
    EXPECT_TRUE(Dialog::CheckDialogShowing("DuriduriDragGuideDialog"));

    one->Click3D();
    Frames(2);
    EXPECT_EQ(taps, 1);
    EXPECT_FALSE(Dialog::CheckDialogShowing("DuriduriDragGuideDialog"));
    EXPECT_FALSE(Core::Reg::IsInGuide);
    // The one tap both casts and ends the hold: dialog closed, guide flag cleared, clock running
    // again.
    EXPECT_EQ(engine::Time::timeScale(), 1);
    Core::Reg::EventDispatcher().RemoveEventListener(Core::Events::AppEventType::CLICK_HERO, listener);
}

TEST_F(SoldierPosTest, TheSkillGuideIsSeenOnceAndWaitsForNoDialogNorAnEmptyFirstPosition) {
    // A row sets the conditions for one battle and says whether the guide should appear; the three
    // rows after the first each change one condition of it.
    struct Case {
        const char* name;
        bool seen;      // the mark was set by an earlier battle
        bool heroOnOne; // a unit stands on position 1
        bool dialogUp;  // a dialog is open when the guide is due
        bool shown;
    };
    const Case cases[] = {
        {"first battle", false, true, false, true},
        {"seen before", true, true, false, false},
        {"nobody on position 1", false, false, false, false},
        {"a dialog is up", false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A case that showed the guide leaves its dialog open and the time scale at 0, so both are
        // put back before the next battle.
        Dialog::ClearAllDialogs();
        engine::Time::SetTimeScale(1);
        // The previous case's battle has to be gone at once, not at the end of a frame, because
        // LoadBattle follows in the same pass.
        if (root)
            world_->DestroyImmediate(root);
        if (c.seen)
            CPlayerPrefs::SetBool(PrefKeys::ReleaseSkill, true);
        else
            CPlayerPrefs::DeleteKey(PrefKeys::ReleaseSkill);
        UnplaceHeroes();
        LoadBattle({Wave(1, {20001, "FixtureDot"}, 60), Wave(1, {20001, "FixtureDot"})});
        SoldierPosMono* one = SoldierPosMagr::Instance()->GetMono(1);
        if (c.heroOnOne)
            one->soldier =
                SoldierUtil::CreateSoldier({}, one->heroContainer.get(), Kind({30002, "FixtureDot"}), false);
        ASSERT_TRUE(RunUntil([&] { return battle->startBattle; }, 2));
        // Frames, not game time: a guide that shows stops the clock.
        Frames(static_cast<int>((EnemyAttackBattleCanvas::SKILL_GUIDE_DELAY - 0.5f) * 60));
        if (c.dialogUp)
            TipsDialog::ShowDialog("Coins not enough", true, false);
        Frames(60);
        EXPECT_EQ(Dialog::CheckDialogShowing("DuriduriDragGuideDialog"), c.shown);
        // The mark is set in all four cases, also where the guide was held back, so a skipped
        // guide is not made up for in a later battle.
        EXPECT_TRUE(CPlayerPrefs::GetBool(PrefKeys::ReleaseSkill, false));
    }
}

TEST_F(SoldierPosTest, TheStandingUnitsHearTheResult) {
    UnplaceHeroes();
    LoadBattle({Wave(1, {20001, "FixtureDot"}, 0)});
    SoldierPosMono* one = SoldierPosMagr::Instance()->GetMono(1);
    SoldierBase* hero =
        SoldierUtil::CreateSoldier({}, one->heroContainer.get(), Kind({30001, "FixtureDot"}), false);
    one->soldier = hero;
    ASSERT_TRUE(RunUntil([&] { return battle->startBattle; }, 2));
    // Checked before the end so that the End state below can come only from the battle finishing.
    EXPECT_EQ(hero->State(), ERoleState::FindTarget);
    battle->GameOver(true, false, false);
    Frames(2);
    EXPECT_EQ(hero->State(), ERoleState::End);
}

} // namespace
} // namespace battle_test
