/*
 * Exercises SoldierBase through a battle: state changes and their hooks, the start with its
 * bonuses, death, and casting a skill by tapping. Units come from the fixture's Make, which runs
 * InitData but does not start them, so a test can still set flags, rates or a bar first.
 * StartBattle then enrols the unit, applies the bonuses held by the battle controller and begins
 * the target search. Death and cooldown need world time, so those tests step the world and check
 * just before and just after the expected moment.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "UnitCoreFixture.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "game/battle/HeroSkillInfo.h"
#include "game/battle/TownAttribute.h"
#include "game/data/StateResRef.h"
#include "game/player/AttributeData.h"
#include "game/ui/BloodStrand.h"

using namespace unitcore_test;

namespace {

// Logs every enter and leave hook, with the state it leaves for.
class HookLogUnit : public SoldierBase {
public:
    // Hooks append here in call order, so one comparison of the whole list checks both which hooks
    // ran and their sequence.
    std::vector<std::string> log;
    // States are logged by number, and the expected lists rely on it: 1 is FindTarget, 2 Moving, 3
    // Attacking, 5 Wining and 8 End. Renumbering the enum breaks those strings.
    static std::string Name(ERoleState s) { return std::to_string(static_cast<int>(s)); }
    void OnStartFindTarget() override { log.push_back("enter FindTarget"); }
    // The per-frame handlers for searching and moving are emptied so that the unit does not change
    // state by itself and add entries to the log.
    void OnFindTarget() override {}
    void OnFindTargetEnd(ERoleState next) override { log.push_back("leave FindTarget->" + Name(next)); }
    void OnStartMove() override { log.push_back("enter Moving"); }
    void OnMoving() override {}
    void OnMovedEnd(ERoleState next) override { log.push_back("leave Moving->" + Name(next)); }
    void OnAttackEnter() override { log.push_back("enter Attacking"); }
    void OnAttackEnd(ERoleState next) override { log.push_back("leave Attacking->" + Name(next)); }
    // Logging on both sides of the base call shows whether the state changed inside it.
    void OnWining() override {
        log.push_back("enter Wining");
        SoldierBase::OnWining();
        log.push_back("after Wining state " + Name(State()));
    }
};

using UnitStateMachineTest = UnitCoreTest;

TEST_F(UnitStateMachineTest, LeaveHookRunsBeforeTheNewStateIsStoredAndEntered) {
    auto* u = Make<HookLogUnit>({});
    u->SetState(ERoleState::FindTarget);
    u->SetState(ERoleState::Moving);
    u->SetState(ERoleState::Moving); // the current state again: no hook
    u->SetState(ERoleState::Attacking);
    u->SetState(ERoleState::FindTarget);
    EXPECT_EQ(u->log, (std::vector<std::string>{"enter FindTarget", "leave FindTarget->2", "enter Moving",
                                                "leave Moving->3", "enter Attacking", "leave Attacking->1",
                                                "enter FindTarget"}));
    // The stored handler is a pointer to the base member. Since that member is virtual, a call
    // through it still reaches an override, so comparing with SoldierBase works for any derived
    // unit.
    EXPECT_EQ(u->eventingUpdate, &SoldierBase::OnFindTarget);
}

TEST_F(UnitStateMachineTest, InSkillKeepsTheHandlerAndEndClearsIt) {
    auto* u = Make<HookLogUnit>({});
    u->SetState(ERoleState::Attacking);
    u->SetState(ERoleState::InSkill);
    // InSkill installs no handler of its own, so the one from Attacking remains; End leaves none
    // to run.
    EXPECT_EQ(u->eventingUpdate, &SoldierBase::OnAttacking);
    u->SetState(ERoleState::End);
    EXPECT_EQ(u->eventingUpdate, nullptr);
}

TEST_F(UnitStateMachineTest, WinningRunsTheNestedChangeToEndBeforeReturning) {
    RecordingAnim* anim = nullptr;
    auto* u = MakeAnimated<HookLogUnit>({}, &anim);
    u->SetState(ERoleState::Attacking);
    // Drops the entry for entering Attacking, so the list below holds only what GameOver causes.
    u->log.clear();
    u->GameOver(true);
    EXPECT_EQ(u->State(), ERoleState::End);
    // The base OnWining moves on to End before it returns, hence state 8 in the last entry. No
    // leave entry appears for Wining because this unit does not log one.
    EXPECT_EQ(u->log,
              (std::vector<std::string>{"leave Attacking->5", "enter Wining", "after Wining state 8"}));
    EXPECT_EQ(anim->requests.back(), "Win");

    anim->requests.clear();
    u->GameOver(false); // a unit in End ignores the result
    EXPECT_TRUE(anim->requests.empty());
    EXPECT_EQ(u->State(), ERoleState::End);
}

TEST_F(UnitStateMachineTest, StartBattleEnrolsOnceAndKeepsALaterState) {
    auto* enemy = Make({.enemy = true});
    enemy->isTarget = true;
    auto* player = Make({.enemy = false});
    player->isTarget = true;
    // isTarget stays unset here, so this unit starts the battle without being listed on either
    // side; the size checks below would catch it.
    auto* bystander = Make({.enemy = true});

    enemy->StartBattle();
    enemy->StartBattle(); // entering the battle again must not list the unit twice
    // Set before StartBattle, which must not push a unit that is already attacking back to
    // FindTarget.
    player->SetState(ERoleState::Attacking);
    player->StartBattle();
    bystander->StartBattle();

    EXPECT_EQ(enemy->State(), ERoleState::FindTarget);
    EXPECT_EQ(player->State(), ERoleState::Attacking);
    ASSERT_EQ(battle->attackSoldiers.size(), 1u);
    EXPECT_EQ(battle->attackSoldiers[0].get(), enemy);
    ASSERT_EQ(battle->defenceSoldiers.size(), 1u);
    EXPECT_EQ(battle->defenceSoldiers[0].get(), player);
}

TEST_F(UnitStateMachineTest, PassiveSkillRunsTwoFramesAfterTheStart) {
    struct Passive : SoldierBase {
        int calls = 0;
        void PassiveSkill() override { ++calls; }
    };
    auto* u = Make<Passive>({});
    u->StartBattle();
    // One frame is too early and three are enough. The final count of 1 also shows that the skill
    // did not run again within those frames.
    Frames(1);
    EXPECT_EQ(u->calls, 0);
    Frames(2);
    EXPECT_EQ(u->calls, 1);
}

// The town's rates apply to the player's side only; a kind's specific rate adds to the general one.
TEST_F(UnitStateMachineTest, TownBonusesApplyToThePlayersSideOnly) {
    battle->townAttribute.atkRate = 0.5f;
    battle->townAttribute.specific_atkRate[ArmyType::WallArcher] = 0.25f;
    battle->townAttribute.hpRate = 0.1f;
    auto* archer = Make({.id = 2, .enemy = false, .hp = 100, .atk = 40});
    auto* enemyArcher = Make({.id = 2, .enemy = true, .hp = 100, .atk = 40});
    archer->StartBattle();
    enemyArcher->StartBattle();
    // The rates are summed before they are applied: 40 * (1 + 0.5 + 0.25) = 70, whereas
    // multiplying them in turn would give 75.
    EXPECT_FLOAT_EQ(archer->battleData.atk, 70);
    EXPECT_FLOAT_EQ(archer->battleData.hp, 110);
    EXPECT_FLOAT_EQ(archer->battleData.maxHp, 110);
    EXPECT_FLOAT_EQ(enemyArcher->battleData.atk, 40);
    EXPECT_FLOAT_EQ(enemyArcher->battleData.hp, 100);
}

TEST_F(UnitStateMachineTest, AttributeTotalsRaiseTheirUnitClass) {
    // The totals have to be in place before StartBattle, which is where units take them into their
    // battle data.
    battle->attributeData = std::make_shared<AttributeData>();
    AttributeData& a = *battle->attributeData;
    a.AddAttribute(AttributeType::CastleTotalHpAdd, 200);
    a.AddAttribute(AttributeType::CastleHpAddRate, 0.1f);
    a.AddAttribute(AttributeType::ArcherAttackSpeed, 0.25f);
    a.AddAttribute(AttributeType::ArcherAttackRange, 0.2f);
    a.AddAttribute(AttributeType::HeroDamage, 0.5f);
    a.AddAttribute(AttributeType::HeroCoolDown, 0.2f);
    a.AddAttribute(AttributeType::SummonedUnitHp, 1);

    auto* wall = Make({.id = 1, .enemy = false, .hp = 1000});
    auto* archer = Make({.id = 2, .enemy = false, .atk = 10, .atkRange = 5, .atkSpeed = 1.5f});
    auto* hero = Make({.id = 30004, .enemy = false, .hp = 100, .atk = 10});
    auto* summon = Make({.id = 50001, .enemy = false, .hp = 100, .atk = 10});
    // An ordinary soldier belongs to none of the raised classes, so it serves as the control and
    // keeps its numbers.
    auto* soldier = Make({.id = 20001, .enemy = false, .hp = 100, .atk = 10});
    for (SoldierBase* u : {wall, archer, hero, summon, soldier})
        u->StartBattle();

    // The flat amount goes in before the rate: (1000 + 200) * 1.1 = 1320. The other order would
    // give 1300.
    EXPECT_FLOAT_EQ(wall->battleData.hp, 1320);
    EXPECT_FLOAT_EQ(wall->battleData.maxHp, 1320);
    // The attack speed bonus divides instead of multiplying, 1.5 / 1.25 = 1.2, so a smaller
    // atkSpeed means faster attacks.
    EXPECT_FLOAT_EQ(archer->battleData.atkSpeed, 1.2f);
    EXPECT_FLOAT_EQ(archer->battleData.atkRange, 6);
    EXPECT_FLOAT_EQ(hero->battleData.atk, 15);
    EXPECT_FLOAT_EQ(hero->battleData.cdRate, 1.2f);
    EXPECT_FLOAT_EQ(hero->battleData.hp, 100);
    EXPECT_FLOAT_EQ(summon->battleData.hp, 200);
    EXPECT_FLOAT_EQ(soldier->battleData.hp, 100);
    EXPECT_FLOAT_EQ(soldier->battleData.atk, 10);
}

TEST_F(UnitStateMachineTest, SkinTakesTheSidesMaterialOnMatSkinReferences) {
    auto hero = std::make_shared<engine::Material>("hero");
    auto enemy = std::make_shared<engine::Material>("enemy");
    engine::GameObject* go = engine::GameObject::Create("unit");
    engine::Renderer* skins[2];
    for (int i = 0; i < 2; ++i) {
        engine::GameObject* part = engine::GameObject::Create("part");
        part->transform()->SetParent(go->transform(), false);
        skins[i] = part->AddComponent<engine::SpriteRenderer>();
        auto* ref = part->AddComponent<StateResRef>();
        // Both parts offer the same two materials and differ only in the tag, so the tag alone
        // decides which one is changed.
        ref->stateTag = i == 0 ? "MatSkin" : "Other";
        ref->datas = {{"hero", hero}, {"enemy", enemy}};
    }
    auto* unit = go->AddComponent<SoldierBase>();
    SoldierData data;
    unit->InitData(data, true, false);
    EXPECT_EQ(skins[0]->sharedMaterial(), enemy);
    EXPECT_EQ(skins[1]->sharedMaterial(), nullptr);
    // Switches to the hero material although the unit was set up as an enemy; the call does not
    // look at the side.
    unit->SetSkin_Hero_EB();
    EXPECT_EQ(skins[0]->sharedMaterial(), hero);
}

using UnitDeathTest = UnitCoreTest;

TEST_F(UnitDeathTest, LethalHitMarksDeadAndDiesOnTheNextFrameExactlyOnce) {
    auto* attacker = Make({.enemy = false});
    auto* target = Make({.enemy = true, .hp = 30});
    target->isTarget = true;
    target->StartBattle();
    int deadEvents = 0;
    target->onDeadEvent.Subscribe([&] { ++deadEvents; });

    // The result is the full damage of the hit, 50, and is not cut to the 30 hp that were left.
    EXPECT_EQ(target->Injured(Hit(attacker, 50)), 50);
    EXPECT_TRUE(target->isDead);
    EXPECT_EQ(target->State(), ERoleState::FindTarget); // keeps its state until the next frame
    // Later hits in the same frame are refused: the death may not start twice.
    EXPECT_EQ(target->Injured(Hit(attacker, 50)), 0);
    EXPECT_EQ(target->AttackForTarget(target, Hit(attacker, 50), true), 0);

    Frames(1);
    EXPECT_EQ(target->State(), ERoleState::End);
    EXPECT_EQ(deadEvents, 1);
    ASSERT_EQ(battle->died.size(), 1u);
    EXPECT_TRUE(battle->attackSoldiers.empty());

    // Further frames must not repeat the death, neither the event nor the handover to the battle
    // controller.
    Frames(5);
    EXPECT_EQ(battle->died.size(), 1u);
    EXPECT_EQ(deadEvents, 1);
}

TEST_F(UnitDeathTest, ObjectGoesAfterItsDeathTimeAndItsSpriteFadesOut) {
    struct Case {
        bool hasDieAni;
        bool withSprite;
        float gone; // seconds after the Die state
    };
    for (const Case c : {Case{true, false, 1.0f}, Case{false, false, 0.25f}, Case{true, true, 1.0f},
                         Case{false, true, 0.25f}}) {
        SCOPED_TRACE(testing::Message() << c.hasDieAni << c.withSprite);
        auto* attacker = Make({.enemy = false});
        auto* target = Make({.enemy = true, .hp = 10});
        engine::SpriteRenderer* sprite = nullptr;
        if (c.withSprite) {
            engine::GameObject* look = engine::GameObject::Create("look");
            look->transform()->SetParent(target->transform(), false);
            sprite = look->AddComponent<engine::SpriteRenderer>();
        }
        target->hasDieAni = c.hasDieAni;
        target->StartBattle();
        // The object is destroyed while the test runs, so its end is observed through a Ref, which
        // turns false, and not through the raw pointer.
        engine::Ref<SoldierBase> ref(target);
        target->Injured(Hit(attacker, 10));
        Frames(1); // Die, then End
        // Checks 0.1 seconds on either side of the expected moment. Without a death animation that
        // means still present after 0.15 seconds and gone after 0.35.
        world.RunFor(c.gone - 0.1f);
        EXPECT_TRUE(ref);
        if (sprite) {
            // The sprite is a raw pointer to a child of the unit, so it may only be read while the
            // unit still exists.
            EXPECT_LT(sprite->color().a, 1.0f);
        }
        world.RunFor(0.2f);
        EXPECT_FALSE(ref);
    }
}

} // namespace

namespace {

class SkillTapTest : public UnitCoreTest {
protected:
    void SetUp() override {
        // The base SetUp clears the hooks, so it has to run before they are assigned. Its TearDown
        // clears them again, which drops the lambdas holding this fixture.
        UnitCoreTest::SetUp();
        UnitHooks::currentMp = [this] { return mp; };
        UnitHooks::spendMp = [this](float c) { mp = std::max(0.0f, mp - c); };
        UnitHooks::showTip = [this](const std::string& t) { tips.push_back(t); };
        hero = MakeAnimated({.id = 30004, .enemy = false}, &anim);
        auto model = std::make_shared<HeroSkillModel>();
        model->startMpCost = 25;
        model->cd = 30;
        hero->heroSkillInfo = std::make_shared<HeroSkillInfo>(model, 1);
        bar = engine::GameObject::Create("bar")->AddComponent<BloodStrand>();
        hero->bloodStrand = bar;
        // The bar is sized by the mana cost, 25 here, and a full bar means that the skill is
        // ready.
        bar->Init(hero->MpCost(), false, true);
    }
    float mp = 0;
    std::vector<std::string> tips;
    RecordingAnim* anim = nullptr;
    SoldierBase* hero = nullptr;
    BloodStrand* bar = nullptr;
};

TEST_F(SkillTapTest, TapRefusesOnCooldownOrShortManaAndOtherwiseCasts) {
    mp = 20;
    hero->CheckReleaseSkill(0);
    EXPECT_EQ(tips, std::vector<std::string>{"Mp not enough"});
    EXPECT_FLOAT_EQ(mp, 20);

    mp = 40;
    hero->CheckReleaseSkill(0);
    // The cast takes the cost once, 40 - 25 = 15, and empties the bar, which starts the cooldown.
    EXPECT_FLOAT_EQ(mp, 15);
    EXPECT_EQ(anim->requests.back(), "ReleaseSkill0");
    EXPECT_FLOAT_EQ(bar->currentHp, 0);

    // No frame has run since the cast, so the bar is still empty. Mana is plentiful, which leaves
    // the cooldown as the only reason to refuse.
    mp = 100;
    hero->CheckReleaseSkill(0);
    EXPECT_EQ(tips.back(), "Skill On CoolDown");
    EXPECT_FLOAT_EQ(mp, 100);
}

TEST_F(SkillTapTest, CooldownRefillsByGameTimeOnceStarted) {
    hero->StartBattle();
    // The placed hero's bar is sized by the skill's cost after the start (as the deployment grid does).
    bar->Init(hero->MpCost(), false, true);
    // Called directly and not through CheckReleaseSkill, so the fixture's mana of 0 does not
    // prevent the cast.
    hero->ReleaseSkill(0, 0);
    // The bar gains one point per second, so its size of 25 sets the wait, not the model's cd of
    // 30: not full at 24.9 seconds, full by 25.1.
    world.RunFor(24.9);
    EXPECT_FALSE(bar->IsFull());
    world.RunFor(0.2);
    EXPECT_TRUE(bar->IsFull());
}

} // namespace
