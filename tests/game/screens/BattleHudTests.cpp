// The drawn battle HUD in the shipped battle scene: what the bars and labels show, the game speed, the
// level-up flash, the troop cards with their energy and the auto-battle button.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/host/Host.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/app/SceneMag.h"
#include "game/platform/AndroidAPI.h"
#include "game/player/CPlayerPrefs.h"
#include "game/player/PrefKeys.h"
#include "game/screens/BattleCanvasOperation.h"
#include "game/screens/EnemyAttackBattleCanvas.h"
#include "game/screens/SendSoldierEnergyFlag.h"
#include "game/screens/SendSoldierItem.h"
#include "game/screens/TipsDialog.h"
#include "game/ui/ScreenHelper.h"
#include "tests/game/battle/fixtures/BattleFixture.h"

namespace battle_test {
namespace {

// Runs the battle HUD inside the loaded battle scene and checks its bars, labels, speed button,
// troop cards and auto-battle button. Load starts a battle at a chosen level and finds the HUD
// through the BattleCanvas singleton; tests then call HUD methods or press its buttons and step
// the world to let time pass. Analytics calls are caught by a host handler and stored as these
// events, which compare field by field. Cards are set before Load, because the panel is filled
// from the player's soldiers. Tests that load twice destroy the scene root in between.
struct Event {
    std::string category, action, label;
    bool operator==(const Event&) const = default;
};

class HudTest : public BattleTest {
protected:
    // The analytics handler is registered before the platform API is initialised. Dialogs, scene
    // information, the pad flag, input and screen are shared state, so they are reset here to keep
    // an earlier test from changing the layout or leaving a dialog open.
    void SetUp() override {
        BattleTest::SetUp();
        Tessel::Scene::SceneInfo::ResetForNewRun();
        Dialog::ClearAllDialogs();
        ScreenHelper::isPad.reset();
        engine::Screen::SetResolution(540, 960);
        engine::Input::Reset();
        engine::Host::RegisterCall(AndroidAPI::ClassName(AndroidAPI::ANALYTICS_HELPER),
                                   AndroidAPI::Method::SEND_REAL_TIME_EVENTS,
                                   [this](const engine::HostArgs& a) {
                                       events.push_back({a.at(0), a.at(1), a.at(2)});
                                       return engine::HostValue{};
                                   });
        Core::Reg::PlatformAPI().Initialize();
    }
    // The battle goes first, then the dialogs and their close callback. The host handler captures
    // this fixture, so the host is reset before the fixture dies, and the platform API is
    // initialised again on the cleared host.
    void TearDown() override {
        BattleTest::TearDown();
        Dialog::ClearAllDialogs();
        Dialog::dialogCloseCallBack.Clear();
        ScreenHelper::isPad.reset();
        Tessel::Scene::SceneInfo::ResetForNewRun();
        engine::Host::Reset();
        Core::Reg::PlatformAPI().Initialize();
        engine::Input::Reset();
        engine::Screen::Reset();
    }

    // The shipped battle scene on `level`, with one slow enemy so the battle stays open, a few frames in
    // (the battle has pushed its own start values by then).
    EnemyAttackBattleCanvas* Load(int level = 1) {
        LoadBattle({Wave(1, {20001, "FixtureDot"}, 0)}, level);
        Frames(3);
        hud = dynamic_cast<EnemyAttackBattleCanvas*>(BattleCanvas::Instance());
        // A fatal assertion cannot be used in a function that returns a value, so this one only
        // records the failure; callers wrap Load in ASSERT_TRUE to stop on null.
        EXPECT_NE(hud, nullptr);
        return hud;
    }
    // Adding 0.5 rounds to the nearest number of fixed steps. A quotient such as 29.9999 from
    // floating-point division would otherwise be cut to 29 and lose a step.
    void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / engine::World::kFixedStep + 0.5); ++i)
            world_->Step(engine::World::kFixedStep);
    }
    // Replaces the player's whole list. Call it before Load, as the panel's models and the maximum
    // energy come from the cards found then.
    void SetSoldiers(std::vector<PlayerSoldierData> cards) {
        PlayerDataManager::Instance().playerData->soldiers = std::move(cards);
    }
    // Entries can outlive their dialog, so liveness is checked before the cast; other dialog types
    // are left out.
    std::vector<TipsDialog*> OpenTips() const {
        std::vector<TipsDialog*> out;
        for (const auto& e : Dialog::dialogs)
            if (auto* t = Dialog::IsLive(e) ? dynamic_cast<TipsDialog*>(e.get()) : nullptr)
                out.push_back(t);
        return out;
    }
    // The query comes a frame after the position is fed, so that the event system has seen the
    // pointer move.
    bool PointerOverUi(engine::Vector2 screen) {
        engine::Input::FeedMousePosition(screen);
        Frames(1);
        return engine::EventSystem::current()->IsPointerOverGameObject(-1);
    }

    EnemyAttackBattleCanvas* hud = nullptr;
    std::vector<Event> events;
};

// The first field is the kind's id and the second its level, where 0 means not owned. With 6 and 6
// at the end, the infantry card reads "x12" and sends six soldiers per tap.
const PlayerSoldierData kInfantry{20001, 1, 20, 6, 6};
const PlayerSoldierData kArcher{20009, 2, 20, 2, 2};
const PlayerSoldierData kDemon{20012, 1, 20, 1, 1};

TEST_F(HudTest, TheShippedTemplateBindsEveryWidget) {
    ASSERT_TRUE(Load());
    for (bool bound :
         {bool(hud->wallHP), bool(hud->wallHPText), bool(hud->bossHP), bool(hud->bossHPText), bool(hud->mp),
          bool(hud->mpText), bool(hud->waveInfo), bool(hud->waveText), bool(hud->doubleSpeedBgImg),
          bool(hud->doubleSpeedImg), bool(hud->playerLevelUp), bool(hud->playerLevelUpCanvasGroup),
          bool(hud->pauseButton), bool(hud->doubleSpeedButton), bool(hud->autoButton), bool(hud->autoOff)})
        EXPECT_TRUE(bound);
    // Passing true includes inactive objects, which matters because the panel is hidden for a
    // player without cards.
    auto* cards = root->GetComponentInChildren<BattleCanvasOperation>(true);
    ASSERT_NE(cards, nullptr);
    EXPECT_TRUE(cards->energySlider && cards->light && cards->flagContent);
    ASSERT_EQ(cards->items.size(), 4u) << "one slot per defend-capable kind";
    for (const auto& ref : cards->items) {
        ASSERT_TRUE(ref);
        EXPECT_TRUE(ref->image && ref->imageLight && ref->num && ref->button && ref->mask);
    }
    // The tip's template is loaded first so that a failure shows the loader's message and not just
    // a null dialog.
    ASSERT_TRUE(engine::Template::Load("Dialogs/TipsDialog")) << engine::Template::LastError();
    TipsDialog* tip = TipsDialog::ShowDialog("Coins not enough");
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->tipsTxt && tip->withoutBgTxt && tip->frameImage);
}

// Three rounding rules meet here: wall points round up, mana left after spending rounds down, and
// the mana maximum keeps its fraction.
TEST_F(HudTest, LabelsFollowTheirFloatAndWholeNumberRules) {
    ASSERT_TRUE(Load(7));
    // Hit points read in whole points, a part point counted as one: a standing wall never reads 0.
    struct Case {
        float maxHp, damage;
        const char* label;
    };
    // Traced: 1200 − 127.401 = 1072.599 reads 1073, and 1200 − 1199.99 leaves 0.01, which reads 1.
    // Damage of 5000 stops at 0. The maximum rounds up too, so 1200.5 less 0.5 reads 1200/1201.
    for (const Case& c : std::vector<Case>{{1200, 0, "1200/1200"},
                                           {1200, 127.401f, "1073/1200"},
                                           {1200, 1199.75f, "1/1200"},
                                           {1200, 1199.99f, "1/1200"},
                                           {1200, 5000, "0/1200"},
                                           {1200.5f, 0.5f, "1200/1201"}}) {
        hud->InitWallHp(nullptr, c.maxHp, false);
        hud->ReduceWallHp(c.damage);
        EXPECT_EQ(hud->wallHPText->text(), c.label) << c.maxHp << " less " << c.damage;
    }
    hud->InitWallHp(nullptr, 1200, false);
    hud->ReduceWallHp(127.25f);
    EXPECT_FLOAT_EQ(hud->wallHP->value(), 1072.75f) << "the bar keeps the exact value";

    // Without regeneration the mana changes by the spending alone: 60.5 − 12.75 = 47.75, shown as
    // 47 while CurrentMp keeps the fraction.
    hud->mpSpeed = 0;
    hud->InitMp(60.5f);
    EXPECT_EQ(hud->mpText->text(), "60.5/60.5");
    hud->ReduceMp(12.75f);
    EXPECT_EQ(hud->mpText->text(), "47/60.5") << "spending shows whole points left";
    EXPECT_FLOAT_EQ(hud->CurrentMp(), 47.75f);

    // The 9 sets the length of the wave bar; the 7 in the label comes from the level passed to
    // Load.
    hud->InitWaveInfo(9);
    EXPECT_EQ(hud->waveText->text(), "Wave 7") << "the label names the level, not a wave";
    EXPECT_EQ(hud->waveInfo->maxValue(), 9);
}

// Spending leaves 49.5, and two seconds at one point per second bring it to 51.5, shown as 51.
// Twenty more seconds would reach 71.5, so value, bar and label must all stop at 60.
TEST_F(HudTest, ManaRegeneratesAfterTheStartAndItsLabelNeverPassesTheMaximum) {
    ASSERT_TRUE(Load());
    hud->mpSpeedRate = 1;
    hud->InitMp(60);
    hud->ReduceMp(10.5f);
    hud->mpSpeed = 1;
    Run(2);
    EXPECT_NEAR(hud->CurrentMp(), 51.5f, 0.05f);
    EXPECT_EQ(hud->mpText->text(), "51/60");
    Run(20);
    EXPECT_FLOAT_EQ(hud->CurrentMp(), 60);
    EXPECT_FLOAT_EQ(hud->mp->value(), 60);
    EXPECT_EQ(hud->mpText->text(), "60/60");
}

// InitBossHp adds to the bar instead of replacing it, so 1000 and 500 make a maximum of 1500.
TEST_F(HudTest, TwoBossesShareOneBarThatDamageToEitherMoves) {
    ASSERT_TRUE(Load());
    SoldierBase* big =
        SoldierUtil::CreateSoldier({0, 0, 0}, root->transform(), Kind({40001, "FixtureDot", 1000}), true);
    SoldierBase* small =
        SoldierUtil::CreateSoldier({1, 0, 0}, root->transform(), Kind({40002, "FixtureDot", 500}), true);
    hud->InitBossHp(big, 1000);
    hud->InitBossHp(small, 500);
    EXPECT_EQ(hud->bossHP->maxValue(), 1500);
    EXPECT_EQ(hud->bossHP->value(), 1500);
    EXPECT_EQ(hud->bossHPText->text(), "1500/1500");
    EXPECT_TRUE(hud->bossHP->gameObject()->activeSelf());
    EXPECT_FALSE(hud->waveInfo->gameObject()->activeSelf()) << "the boss bar takes the wave bar's place";

    // The weaker boss is hit first, so the bar must follow whichever boss is hurt, not just the
    // one registered first. The loss is measured from the boss's own hit points because the damage
    // taken need not equal the 120.5 attack.
    for (SoldierBase* boss : {small, big}) {
        const float before = hud->bossHP->value();
        const float hp = boss->battleData.hp;
        Damage d;
        d.valid = true;
        d.atk = 120.5f;
        boss->Injured(d);
        const float lost = hp - boss->battleData.hp;
        ASSERT_GT(lost, 0);
        EXPECT_NEAR(hud->bossHP->value(), before - lost, 1e-3f);
    }
    // The boss label rounds up like the wall's, so a living boss never reads 0.
    EXPECT_EQ(hud->bossHPText->text(),
              std::to_string(static_cast<int>(std::ceil(hud->bossHP->value()))) + "/1500");
}

// Level 13 selected for a replay is labelled "Wave 12", while a normal battle at level 12 gets the
// same label from its own number.
TEST_F(HudTest, AReplayNamesTheLevelBeforeTheSelectedOne) {
    struct Case {
        int selected;
        bool replay;
        const char* label;
    };
    for (const Case c : {Case{12, false, "Wave 12"}, Case{13, true, "Wave 12"}}) {
        SCOPED_TRACE(c.label);
        LevelManager::isReplay = c.replay;
        ASSERT_TRUE(Load(c.selected));
        hud->InitWaveInfo(5);
        EXPECT_EQ(hud->waveText->text(), c.label);
        // Removes this scene before the next case loads another, so that two battles never run
        // side by side.
        world_->DestroyImmediate(root);
    }
}

// The saved preference links the two battles: the first tap writes it and the second Load reads it
// back.
TEST_F(HudTest, DoubleSpeedTogglesIsKeptForTheNextBattleAndIsReported) {
    ASSERT_TRUE(Load());
    hud->doubleSpeedButton->Press();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), BattleCanvas::kDoubleSpeed);
    EXPECT_EQ(hud->doubleSpeedImg->sprite(), "ui/speed_x2");
    EXPECT_EQ(hud->doubleSpeedBgImg->color(), engine::Color::white());
    // The fallback is the opposite of the expected value here and again for the switch back, so a
    // missing preference cannot pass the check.
    EXPECT_TRUE(CPlayerPrefs::GetBool(PrefKeys::DoubleSpeed, false));
    ASSERT_EQ(events.size(), 1u);
    // The label gives the state before the tap: "False" when the speed is switched on and "True"
    // when it is switched off.
    EXPECT_EQ(events[0], (Event{"battle", "double_speed", "False"}));

    // The next battle starts at the speed the player left.
    world_->DestroyImmediate(root);
    // Puts the speed back to normal so that the double speed after loading can only come from the
    // stored preference.
    engine::Time::SetTimeScale(1);
    ASSERT_TRUE(Load());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), BattleCanvas::kDoubleSpeed);
    EXPECT_EQ(hud->doubleSpeedImg->sprite(), "ui/speed_x2");

    hud->OnDoubleSpeedClick();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    EXPECT_EQ(hud->doubleSpeedImg->sprite(), "ui/speed_x1");
    EXPECT_NE(hud->doubleSpeedBgImg->color(), engine::Color::white());
    EXPECT_FALSE(CPlayerPrefs::GetBool(PrefKeys::DoubleSpeed, true));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1], (Event{"battle", "double_speed", "True"}));

    // A guide holds the speed.
    Core::Reg::IsInGuide = true;
    // During a guide the tap is ignored entirely: the speed stays at 1 and no third event is
    // reported.
    hud->OnDoubleSpeedClick();
    Core::Reg::IsInGuide = false;
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    EXPECT_EQ(events.size(), 2u);
}

// The flash runs on unscaled time. It reaches full size within 0.6 s and starts to fade at 1.2 s.
TEST_F(HudTest, TheLevelUpFlashGrowsRisesAndEndsTransparentAlsoWhilePaused) {
    ASSERT_TRUE(Load());
    engine::Transform* flash = hud->playerLevelUp->transform();
    EXPECT_FALSE(flash->gameObject()->activeSelf()) << "hidden until the first level gained";
    // A level gained from a kill shows it.
    PlayerExpManager& exp = PlayerExpManager::Instance();
    // Gives the points missing for the next level plus one. With 30 of 100 points, for example,
    // that is 71, which crosses the threshold from any starting amount.
    exp.AddExp(exp.levelUpExp - exp.exp + 1);
    ASSERT_TRUE(flash->gameObject()->activeSelf());
    EXPECT_EQ(flash->localScale(), engine::Vector3(0, 0, 0));
    EXPECT_EQ(flash->localPosition(), hud->playerLevelUpStartPos);
    EXPECT_FLOAT_EQ(hud->playerLevelUpCanvasGroup->alpha(), 1);

    engine::Time::SetTimeScale(0);
    Run(0.6);
    EXPECT_NEAR(flash->localScale().x, 1, 1e-3f);
    EXPECT_NEAR(flash->localPosition().y, 100, 1e-3f);
    EXPECT_FLOAT_EQ(hud->playerLevelUpCanvasGroup->alpha(), 1) << "it stays opaque until 1.2 s";
    // Now 1.35 s in, past the start of the fade but before its end, so alpha lies strictly between
    // 0 and 1.
    Run(0.75);
    EXPECT_GT(hud->playerLevelUpCanvasGroup->alpha(), 0);
    EXPECT_LT(hud->playerLevelUpCanvasGroup->alpha(), 1);
    Run(0.3);
    EXPECT_FLOAT_EQ(hud->playerLevelUpCanvasGroup->alpha(), 0);
    // By 1.65 s the flash is invisible through its alpha alone; its object stays active.
    EXPECT_TRUE(flash->gameObject()->activeSelf());
    engine::Time::SetTimeScale(1);
}

// A card costs 17 energy and the maximum is 17 per card, so three cards give 51. Energy returns at
// about one point per second, which makes the wait for another card about 17 s.
TEST_F(HudTest, ThreeKindsGiveThreeCardsOfEnergyAndTheFourthTapWaitsSeventeenSeconds) {
    // Only owned defend-capable kinds count: not a kind at level 0 nor one that cannot defend.
    SetSoldiers({kInfantry, kArcher, PlayerSoldierData{20007, 0, 20, 3, 3},
                 PlayerSoldierData{20002, 3, 20, 4, 4}, kDemon});
    ASSERT_TRUE(Load());
    EXPECT_FLOAT_EQ(hud->MaxEnergy(), 51);
    EXPECT_FLOAT_EQ(hud->curEnergy(), 51);
    auto* panel = root->GetComponentInChildren<BattleCanvasOperation>(true);
    ASSERT_EQ(panel->models.size(), 3u);
    // The models keep the player's order with the two unusable kinds skipped, so the fifth soldier
    // in the list lands in slot 2.
    EXPECT_EQ(panel->models[0].id, 20001);
    EXPECT_EQ(panel->models[2].id, 20012);
    EXPECT_TRUE(panel->items[2]->gameObject()->activeSelf());
    EXPECT_FALSE(panel->items[3]->gameObject()->activeSelf()) << "a slot without a card is hidden";
    EXPECT_EQ(panel->flagContent->childCount(), 3) << "one notch per card";
    EXPECT_FLOAT_EQ(panel->energySlider->maxValue(), 51);
    EXPECT_TRUE(panel->light->gameObject()->activeSelf()) << "every card is ready";

    SendSoldierItem* infantry = panel->items[0].get();
    // The same card may be tapped repeatedly, as energy is shared by the panel: 51, 34, 17, then
    // 0.
    for (int tap = 0; tap < 3; ++tap) {
        infantry->OnButtonClick();
        EXPECT_EQ(infantry->LastSent().size(), 6u) << tap;
    }
    EXPECT_FLOAT_EQ(hud->curEnergy(), 0);
    // The cards and notches catch up with the energy on a frame, so one must pass before their
    // state is read.
    Frames(1);
    EXPECT_FALSE(infantry->IsEnable()) << "the cards wait for energy";
    EXPECT_FALSE(panel->light->gameObject()->activeSelf());
    EXPECT_TRUE(infantry->mask->gameObject()->activeSelf());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(panel->flagContent->GetChild(i)
                      ->gameObject()
                      ->GetComponent<SendSoldierEnergyFlag>()
                      ->image->sprite(),
                  "ui/energy_off");

    // Counts the defenders before waiting, so a refused tap shows as no change and an accepted one
    // as exactly six more.
    const size_t before = battle->defenceSoldiers.size();
    Run(16.8);
    // Calls the handler directly, so the refusal has to come from the energy check itself and not
    // from a disabled button. The later successful tap goes through the button.
    infantry->OnButtonClick();
    EXPECT_EQ(battle->defenceSoldiers.size(), before) << "16.8 s of energy is not a card";
    Run(0.3);
    EXPECT_TRUE(infantry->IsEnable());
    infantry->button->Press();
    EXPECT_EQ(battle->defenceSoldiers.size(), before + 6);
}

// One infantry card gives enough energy for one send. The six soldiers must be friendly, hang
// under the spawn point and be listed among the battle's defenders.
TEST_F(HudTest, ACardOfSixShowsTwelveAndSendsSixInThreeColumnsForThePlayer) {
    SetSoldiers({kInfantry});
    ASSERT_TRUE(Load());
    auto* panel = root->GetComponentInChildren<BattleCanvasOperation>(true);
    SendSoldierItem* card = panel->items[0].get();
    EXPECT_EQ(card->num->text(), "x12");
    EXPECT_EQ(card->image->sprite(), "icons/unit/20001");
    EXPECT_TRUE(card->imageLight->activeSelf());
    card->OnButtonClick();
    const auto& sent = card->LastSent();
    ASSERT_EQ(sent.size(), 6u);
    std::set<float> columns, rows;
    for (const auto& ref : sent) {
        SoldierBase* s = ref.get();
        ASSERT_NE(s, nullptr);
        EXPECT_FALSE(s->isEnemy);
        EXPECT_TRUE(s->isTarget);
        EXPECT_EQ(s->soldierData.heroId, 20001);
        EXPECT_EQ(s->transform()->parent(), battle->createSoldierPos.get());
        EXPECT_NE(std::find(battle->defenceSoldiers.begin(), battle->defenceSoldiers.end(), ref),
                  battle->defenceSoldiers.end());
        // Positions are rounded to hundredths, so float noise cannot split one column in two.
        // Three distinct x values and two distinct z values make a grid of 3 × 2 = 6.
        columns.insert(std::round(s->transform()->localPosition().x * 100));
        rows.insert(std::round(s->transform()->localPosition().z * 100));
    }
    EXPECT_EQ(columns.size(), 3u);
    EXPECT_EQ(rows.size(), 2u);
    EXPECT_FALSE(card->imageLight->activeSelf()) << "a used card stops glowing";
}

// With no usable card the whole panel is switched off and the maximum energy is 0.
TEST_F(HudTest, APlayerWithoutCardsSeesNoCardPanel) {
    // Cards of kinds that cannot defend, and a defend-capable one not yet recruited.
    SetSoldiers({PlayerSoldierData{1, 1, 20, 2, 2}, PlayerSoldierData{2, 0, 0, 0, 0},
                 PlayerSoldierData{20009, 0, 20, 2, 2}});
    ASSERT_TRUE(Load());
    auto* panel = root->GetComponentInChildren<BattleCanvasOperation>(true);
    EXPECT_TRUE(panel->models.empty());
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(hud->MaxEnergy(), 0);
}

// Uses the default player data instead of a hand-made card, so a change to the starting soldiers
// shows up here. One card means the energy for one send, and it puts two footmen on the field.
TEST_F(HudTest, ANewPlayerCanSendTheFootmanCardAtOnce) {
    PlayerData fresh;
    fresh.SetDefaultData();
    SetSoldiers(fresh.soldiers);
    ASSERT_TRUE(Load());
    auto* panel = root->GetComponentInChildren<BattleCanvasOperation>(true);
    ASSERT_EQ(panel->models.size(), 1u);
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(hud->MaxEnergy(), BattleCanvas::OnceEnergy);
    SendSoldierItem* card = panel->items[0].get();
    const size_t before = battle->defenceSoldiers.size();
    card->OnButtonClick();
    ASSERT_EQ(card->LastSent().size(), 2u);
    EXPECT_EQ(card->LastSent()[0]->soldierData.heroId, 20001);
    EXPECT_EQ(battle->defenceSoldiers.size(), before + 2);
}

// The cases surround both thresholds: at 20 the button is hidden, at 21 it appears but a tap
// explains the lock, and at 25 a tap brings no tip.
TEST_F(HudTest, TheAutoButtonShowsByLevelAndUnlocksAtTwentyFive) {
    struct Case {
        int level;
        bool shownAtStart;
        bool tapShowsTip;
    };
    for (const Case c : {Case{20, false, false}, Case{21, true, true}, Case{25, true, false}}) {
        SCOPED_TRACE(c.level);
        // Clears tips left by the previous level, which would otherwise be counted for this one.
        Dialog::ClearAllDialogs();
        ASSERT_TRUE(Load(c.level));
        EXPECT_EQ(hud->autoButton->activeSelf(), c.shownAtStart);
        EXPECT_TRUE(hud->autoOff->activeSelf());
        if (c.shownAtStart) {
            hud->autoButton->GetComponent<engine::Button>()->Press();
            const auto tips = OpenTips();
            if (c.tapShowsTip) {
                ASSERT_EQ(tips.size(), 1u);
                EXPECT_EQ(tips[0]->dialogContext.tipsContext, "Reach level 25 unlock auto feature");
                EXPECT_TRUE(tips[0]->dialogContext.withBg);
            } else {
                EXPECT_TRUE(tips.empty());
            }
        }
        // Runs just past the time the button is offered. At 21 it has gone again, and the refused
        // tap does not keep it.
        Run(EnemyAttackBattleCanvas::AUTO_SHOW_TIME + 0.2);
        // A tap from level 25 keeps the button up while the offer is considered.
        EXPECT_EQ(hud->autoButton->activeSelf(), c.level >= 25);
        world_->DestroyImmediate(root);
    }
}

// AutoBattleConfirmCallBack returns the function that handles the answer, and the second pair of
// brackets runs it. That function learns the outcome from Core::Reg::IsAutoBattle, so the test
// plays the dialog's part by setting the flag or leaving it false.
TEST_F(HudTest, TheAutoConfirmAnswerHidesTheButtonOrTakesTheOffMarkAway) {
    ASSERT_TRUE(Load(25));
    hud->OnAutoBattleCLick();
    // Declined: the button goes.
    hud->AutoBattleConfirmCallBack()();
    EXPECT_FALSE(hud->autoButton->activeSelf());
    EXPECT_TRUE(events.empty());

    world_->DestroyImmediate(root);
    ASSERT_TRUE(Load(25));
    hud->OnAutoBattleCLick();
    // Bought: the confirm dialog has switched auto battle on.
    Core::Reg::IsAutoBattle = true;
    hud->AutoBattleConfirmCallBack()();
    EXPECT_TRUE(hud->autoButton->activeSelf());
    EXPECT_FALSE(hud->autoOff->activeSelf());
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], (Event{"battle", "auto_battle", "True"}));
    // Further taps do nothing, and the purchase ends with the battle.
    hud->OnAutoBattleCLick();
    EXPECT_TRUE(OpenTips().empty());
    // Destroying the battle clears the flag, so the purchase does not carry over into another
    // battle.
    world_->DestroyImmediate(root);
    EXPECT_FALSE(Core::Reg::IsAutoBattle);
}

TEST_F(HudTest, BarsAndLabelsLetTapsThroughWhileTheButtonsTakeThem) {
    ASSERT_TRUE(Load());
    // The start banner covers the screen while it plays; the HUD is what stays.
    ASSERT_TRUE(Dialog::CheckDialogShowing("BattleStartDialog"));
    // Waits for the banner to close, since a dialog over the screen would catch the pointer and
    // make the bars look as if they blocked taps.
    ASSERT_TRUE(RunUntil([] { return !Dialog::HasDialogShowing(); }, 5));
    auto centre = [](engine::Component* c) {
        return engine::RectTransformUtility::ScreenCenter(engine::RectTransform::Of(c->gameObject()));
    };
    // Bars and labels must not take the pointer, or a tap aimed at the battlefield beneath them
    // would be lost.
    EXPECT_FALSE(PointerOverUi(centre(hud->wallHP.get())));
    EXPECT_FALSE(PointerOverUi(centre(hud->mpText.get())));
    EXPECT_FALSE(PointerOverUi(centre(hud->waveText.get())));
    EXPECT_TRUE(PointerOverUi(centre(hud->pauseButton.get())));
    EXPECT_TRUE(PointerOverUi(centre(hud->doubleSpeedButton.get())));
}

// The second call with the same text must not stack another dialog while the first is still open.
TEST_F(HudTest, RefusedSkillTapsShowTheirTipOnce) {
    ASSERT_TRUE(Load());
    // Calling an empty std::function throws, so the hook is checked before use.
    ASSERT_TRUE(UnitHooks::showTip);
    UnitHooks::showTip("Mp not enough");
    UnitHooks::showTip("Mp not enough");
    ASSERT_EQ(OpenTips().size(), 1u);
    EXPECT_EQ(OpenTips()[0]->dialogContext.tipsContext, "Mp not enough");
}

} // namespace
} // namespace battle_test
