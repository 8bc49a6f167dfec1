// The camp screen's rules on a real start-up: the camp scene is loaded as the game loads it.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/io/TempDataDir.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/app/Boot.h"
#include "game/app/DebugCommand.h"
#include "game/app/DontDestroyLoader.h"
#include "game/app/GameTimer.h"
#include "game/app/Launcher.h"
#include "game/app/Reg.h"
#include "game/app/SceneMag.h"
#include "game/camp/CampManager.h"
#include "game/camp/SelfCampCanvas.h"
#include "game/player/CPlayerPrefs.h"
#include "game/player/CurrencyManager.h"
#include "game/player/LevelManager.h"
#include "game/player/PlayerDataManager.h"
#include "game/player/PrefKeys.h"
#include "game/screens/BattleCanvas.h"
#include "game/screens/TipsDialog.h"
#include "game/screens/UpgradeTipsDialog.h"
#include "game/ui/Dialog.h"

namespace {

// Runs the real start-up in a world it owns. Boot builds that world and steps it until the camp's
// canvas exists, and the tests act on the returned pointer. That pointer is good only until the
// next Boot or TearDown, as both destroy the world.
class CampScreen : public testutil::TempDataDir {
protected:
    void SetUp() override {
        TempDataDir::SetUp();
        Launcher::ResetForNewRun();
        DontDestroyLoader::isLoaded = false;
        Tessel::Scene::SceneInfo::ResetForNewRun();
        GameTimer::Timer::ResetForTests();
        Tessel::DebugConsole::DC::Reset();
        Dialog::ClearAllDialogs();
        Core::Reg::IsWin = true;
        Core::Reg::IsInGuide = false;
        // Every one-time guide already seen, so a test sees only the rule it sets up.
        for (const char* key : {PrefKeys::StartGameGuide, PrefKeys::ArcherGuide, PrefKeys::WallGuide,
                                PrefKeys::TownGuide, PrefKeys::GearGuide, PrefKeys::FailGuide})
            CPlayerPrefs::SetBool(key, true);
    }
    void TearDown() override {
        // The failure guide test installs a hook that refers to one of its locals, so the hook
        // must be dropped before anything could call it again.
        SelfCampCanvas::showFailGuide = {};
        Dialog::ClearAllDialogs();
        world_.reset();
        Core::Reg::IsWin = true;
        Core::Reg::IsInGuide = false;
        Core::Reg::GuideUpgHero = 0;
        engine::Time::SetTimeScale(1);
        TempDataDir::TearDown();
    }

    // Starts the game and steps until the camp screen is up.
    SelfCampCanvas* Boot(int level = 1) {
        // The level is stored before the start scene exists, so start-up finds it. A test may call
        // Boot several times: the run's static state is reset as in SetUp, but the prefs and the
        // IsWin and IsInGuide flags stay as the test left them.
        CPlayerPrefs::SetInt(PrefKeys::CurrentMaxLevel, level);
        Dialog::ClearAllDialogs();
        world_.reset();
        Launcher::ResetForNewRun();
        DontDestroyLoader::isLoaded = false;
        Tessel::Scene::SceneInfo::ResetForNewRun();
        GameTimer::Timer::ResetForTests();
        Tessel::DebugConsole::DC::Reset();
        world_ = std::make_unique<engine::World>();
        ::Boot::CreateStartScene(*world_);
        // Gives up after 120 steps, two seconds by the count Seconds uses, and Boot then returns
        // null; callers assert on that before they touch the canvas.
        for (int i = 0; i < 120 && !SelfCampCanvas::Ins_Self(); ++i)
            world_->Step(engine::World::kFixedStep);
        LevelManager::Instance().SetSelectLevel(level);
        SelfCampCanvas* camp = SelfCampCanvas::Ins_Self();
        if (camp)
            Step(2);
        return camp;
    }
    // Comes back to the camp as the result window does.
    SelfCampCanvas* Revisit() {
        // The world is kept here, unlike in Boot, so what the first visit left in static state is
        // still there when the camp loads again.
        Tessel::Scene::SceneMag::Instance()->LoadScene(Tessel::Scene::Scenes::c_Camp);
        Step(10);
        return SelfCampCanvas::Ins_Self();
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i)
            world_->Step(engine::World::kFixedStep);
    }
    // Counts 60 steps to a second and adds one because the cast cuts off the fraction: 0.6 gives
    // 36 + 1 = 37 steps.
    void Seconds(float s) { Step(static_cast<int>(s * 60) + 1); }

    static std::string Label(const engine::Ref<engine::Text>& t) { return t ? t->text() : "<none>"; }
    static bool Active(engine::GameObject* o) { return o && o->activeSelf(); }
    static std::string UpgradeTipText() {
        auto* tip = dynamic_cast<UpgradeTipsDialog*>(Dialog::GetShowingDialog("UpgradeTipsDialog"));
        return tip && tip->tipTxt ? tip->tipTxt->text() : "";
    }
    static void Money(int coins) { CurrencyManager::Instance().SetCoins(coins); }

    std::unique_ptr<engine::World> world_;
};

} // namespace

class CampGuideRules : public testutil::TempDataDir {};

// The level, the last battle's result and the guides already seen decide the rule, and 0 means no
// guide. With the town and gear guides seen, a win on level 20 gives 7, while the same flags on
// level 21 give 0.
TEST_F(CampGuideRules, OneRuleAVisitInTheTablesOrder) {
    struct Case {
        int level;
        bool won;
        std::vector<const char*> seen;
        int rule;
    };
    using namespace PrefKeys;
    const std::vector<Case> cases{
        {1, true, {}, 1},
        {2, true, {StartGameGuide}, 2},
        // On level 2 with the archer guide seen and the last battle lost, the failure guide is next.
        {2, false, {StartGameGuide, ArcherGuide}, 6},
        {3, true, {StartGameGuide, ArcherGuide}, 3},
        {11, true, {}, 4},
        {16, true, {TownGuide}, 5},
        {20, true, {TownGuide, GearGuide}, 7},
        {20, false, {TownGuide, GearGuide, FailGuide}, 0},
        {21, true, {TownGuide, GearGuide}, 0},
        {5, true, {}, 0},
    };
    for (const Case& c : cases) {
        // Flags of the row before would otherwise count as seen in this one.
        CPlayerPrefs::DeleteAll();
        for (const char* key : c.seen)
            CPlayerPrefs::SetBool(key, true);
        EXPECT_EQ(SelfCampCanvas::GuideRuleFor(c.level, c.won), c.rule)
            << "level " << c.level << " won " << c.won;
    }
    // The last row left the prefs empty, so this is the state that gave rule 7 above plus the mark
    // for level 20, which has the level in its key.
    CPlayerPrefs::SetBool(std::string(RateUsGuidePrefix) + "20", true);
    CPlayerPrefs::SetBool(TownGuide, true);
    CPlayerPrefs::SetBool(GearGuide, true);
    EXPECT_EQ(SelfCampCanvas::GuideRuleFor(20, true), 0) << "rate us is asked once at a level";
}

TEST(CampLabels, LevelLabelHasFourDigitsTwice) {
    EXPECT_EQ(SelfCampCanvas::LevelLabel(1), "L0001:0001");
    EXPECT_EQ(SelfCampCanvas::LevelLabel(7), "L0007:0007");
    EXPECT_EQ(SelfCampCanvas::LevelLabel(150), "L0150:0150");
}

// The rows sit on both sides of each edge: 30 to 31, 50 to 51 and 80 to 81, after which look 0
// comes back.
TEST(CampBackdrops, ThreeLooksByLevelBand) {
    const std::vector<std::pair<int, int>> cases{{1, 0},  {30, 0}, {31, 1}, {50, 1},
                                                 {51, 2}, {80, 2}, {81, 0}, {150, 0}};
    for (auto [level, index] : cases)
        EXPECT_EQ(CampManager::BackdropIndex(level), index) << level;
}

TEST_F(CampScreen, ArchersAddCountUpToLevel20ThenDamage) {
    SelfCampCanvas* camp = Boot(5);
    ASSERT_NE(camp, nullptr);
    auto& record = PlayerDataManager::Instance();
    // The record is raised directly to one level below the switch, so InitUI is called afterwards
    // to bring the screen in line with it.
    while (record.GetWallArcherLv() < 19)
        record.AddWallArcherLv();
    camp->InitUI();
    EXPECT_TRUE(Active(camp->addArcherImg->gameObject()));
    EXPECT_FALSE(Active(camp->archerAtk->gameObject()));
    Money(1000000);
    // The step from 19 to 20 still adds an archer, and its tip says so, while the screen already
    // shows the damage that the next step will raise.
    camp->UpgradeArcher();
    EXPECT_EQ(UpgradeTipText(), "Archer Count\nAdd");
    EXPECT_EQ(record.GetWallArcherLv(), 20);
    EXPECT_FALSE(Active(camp->addArcherImg->gameObject()));
    ASSERT_TRUE(Active(camp->archerAtk->gameObject()));
    EXPECT_FALSE(Label(camp->archerAtk).empty());
    Dialog::ClearAllDialogs();
    camp->UpgradeArcher();
    EXPECT_EQ(UpgradeTipText(), "Archer Damage\nupgrade");
}

TEST_F(CampScreen, WallUpgradePaysTheTableCostAndTheNewBuildingBadgeShowsOnce) {
    SelfCampCanvas* camp = Boot(5);
    ASSERT_NE(camp, nullptr);
    auto& record = PlayerDataManager::Instance();
    while (record.GetHeroLevel(1) < 19)
        record.UpgradeHeroLevel(1);
    camp->InitUI();
    Money(camp->wallUpgradeCoins - 1);
    camp->UpgradeWall();
    EXPECT_EQ(record.GetHeroLevel(1), 19) << "one coin short changes nothing";
    EXPECT_TRUE(Dialog::CheckDialogShowing("TipsDialog"));

    Money(1000000);
    const int cost = camp->wallUpgradeCoins;
    camp->UpgradeWall();
    EXPECT_EQ(record.GetHeroLevel(1), 20);
    EXPECT_EQ(CurrencyManager::Instance().Coins(), 1000000 - cost);
    EXPECT_EQ(Label(camp->wallLv), "Lv 20");
    EXPECT_EQ(UpgradeTipText(), "Castle Upgrade");
    EXPECT_TRUE(Active(camp->newBuildTip.get()));

    // The badge is hidden by hand before the wall goes from 29 to 30, so an active badge at the
    // end could only come from the second upgrade. The coins left from the first upgrade pay for
    // this one.
    camp->newBuildTip->SetActive(false);
    while (record.GetHeroLevel(1) < 29)
        record.UpgradeHeroLevel(1);
    camp->UpgradeWall();
    EXPECT_EQ(record.GetHeroLevel(1), 30);
    EXPECT_FALSE(Active(camp->newBuildTip.get())) << "the badge shows this way once";
}

TEST_F(CampScreen, ReplayAndGearGates) {
    SelfCampCanvas* camp = Boot(1);
    ASSERT_NE(camp, nullptr);
    EXPECT_FALSE(Active(camp->replayBtn.get()));
    camp->OnReplayClick();
    EXPECT_EQ(Tessel::Scene::SceneMag::Instance()->additiveScenes.size(), 0u) << "no replay on level 1";

    camp = Boot(14);
    ASSERT_NE(camp, nullptr);
    camp->OnGearClick();
    auto* tip = dynamic_cast<TipsDialog*>(Dialog::GetShowingDialog("TipsDialog"));
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->tipsTxt->text(), "第20关解锁");

    camp = Boot(2);
    ASSERT_NE(camp, nullptr);
    EXPECT_TRUE(Active(camp->replayBtn.get()));
    // The tap itself sets the replay flag; the battle scene gets 30 steps to load before it is
    // counted.
    camp->OnReplayClick();
    EXPECT_TRUE(LevelManager::isReplay);
    Step(30);
    EXPECT_EQ(Tessel::Scene::SceneMag::Instance()->additiveScenes.size(), 1u) << "the battle is added on top";
    EXPECT_EQ(BattleCanvas::PlayedLevel(), 1) << "a replay on level 2 plays level 1";
}

// Both passes differ by one coin: 749 must leave the guide unshown and unmarked, 750 must show it.
// SetUp marked this guide as seen, so each pass takes the mark back first.
TEST_F(CampScreen, FailureGuideNeeds750CoinsAndWaitsHalfASecond) {
    for (int coins : {749, 750}) {
        CPlayerPrefs::SetBool(PrefKeys::FailGuide, false);
        Core::Reg::IsWin = false;
        CPlayerPrefs::SetInt(PrefKeys::Coins, coins);
        std::optional<int> shownFor;
        // Takes the place of the guide's window and notes the hero it is offered. shownFor is new
        // in each pass, so an empty value means the hook was not called.
        SelfCampCanvas::showFailGuide = [&shownFor](int heroId, const std::string&, std::function<void()>) {
            shownFor = heroId;
            return true;
        };
        ASSERT_NE(Boot(5), nullptr);
        // Boot runs just two steps after the camp appears, far less than the wait.
        EXPECT_FALSE(shownFor) << "not before half a second";
        Seconds(0.6f);
        if (coins < 750) {
            EXPECT_FALSE(shownFor);
            EXPECT_FALSE(CPlayerPrefs::GetBool(PrefKeys::FailGuide, false)) << "it may show on a later visit";
        } else {
            ASSERT_TRUE(shownFor);
            EXPECT_NE(*shownFor, 1);
            EXPECT_NE(*shownFor, 30001);
            EXPECT_TRUE(Core::Reg::IsInGuide);
            EXPECT_EQ(Core::Reg::GuideUpgHero, *shownFor);
            EXPECT_TRUE(CPlayerPrefs::GetBool(PrefKeys::FailGuide, false));
        }
    }
}

TEST_F(CampScreen, RateUsOpensOnceAtLevel20) {
    CPlayerPrefs::SetBool(PrefKeys::TownGuide, true);
    // SetUp has marked the other guides as seen and the last battle counts as won, so level 20
    // leads to rule 7.
    ASSERT_NE(Boot(20), nullptr);
    EXPECT_TRUE(Dialog::CheckDialogShowing("RateUsDialog"));
    Dialog::ClearAllDialogs();
    ASSERT_NE(Revisit(), nullptr);
    EXPECT_FALSE(Dialog::CheckDialogShowing("RateUsDialog"));
}
