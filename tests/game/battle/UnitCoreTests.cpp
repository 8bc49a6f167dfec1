#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UnitCoreFixture.h"
#include "game/battle/TownAttribute.h"

using namespace unitcore_test;

namespace {

// Logs every enter and leave hook, with the state it leaves for.
class HookLogUnit : public SoldierBase {
public:
    std::vector<std::string> log;
    static std::string Name(ERoleState s) { return std::to_string(static_cast<int>(s)); }
    void OnStartFindTarget() override { log.push_back("enter FindTarget"); }
    void OnFindTarget() override {}
    void OnFindTargetEnd(ERoleState next) override { log.push_back("leave FindTarget->" + Name(next)); }
    void OnStartMove() override { log.push_back("enter Moving"); }
    void OnMoving() override {}
    void OnMovedEnd(ERoleState next) override { log.push_back("leave Moving->" + Name(next)); }
    void OnAttackEnter() override { log.push_back("enter Attacking"); }
    void OnAttackEnd(ERoleState next) override { log.push_back("leave Attacking->" + Name(next)); }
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
    EXPECT_EQ(u->eventingUpdate, &SoldierBase::OnFindTarget);
}

TEST_F(UnitStateMachineTest, InSkillKeepsTheHandlerAndEndClearsIt) {
    auto* u = Make<HookLogUnit>({});
    u->SetState(ERoleState::Attacking);
    u->SetState(ERoleState::InSkill);
    EXPECT_EQ(u->eventingUpdate, &SoldierBase::OnAttacking);
    u->SetState(ERoleState::End);
    EXPECT_EQ(u->eventingUpdate, nullptr);
}

TEST_F(UnitStateMachineTest, WinningRunsTheNestedChangeToEndBeforeReturning) {
    RecordingAnim* anim = nullptr;
    auto* u = MakeAnimated<HookLogUnit>({}, &anim);
    u->SetState(ERoleState::Attacking);
    u->log.clear();
    u->GameOver(true);
    EXPECT_EQ(u->State(), ERoleState::End);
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
    auto* bystander = Make({.enemy = true});

    enemy->StartBattle();
    enemy->StartBattle(); // entering the battle again must not list the unit twice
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
    EXPECT_FLOAT_EQ(archer->battleData.atk, 70);
    EXPECT_FLOAT_EQ(archer->battleData.hp, 110);
    EXPECT_FLOAT_EQ(archer->battleData.maxHp, 110);
    EXPECT_FLOAT_EQ(enemyArcher->battleData.atk, 40);
    EXPECT_FLOAT_EQ(enemyArcher->battleData.hp, 100);
}

using UnitDeathTest = UnitCoreTest;

TEST_F(UnitDeathTest, LethalHitMarksDeadAndDiesOnTheNextFrameExactlyOnce) {
    auto* attacker = Make({.enemy = false});
    auto* target = Make({.enemy = true, .hp = 30});
    target->isTarget = true;
    target->StartBattle();
    int deadEvents = 0;
    target->onDeadEvent.Subscribe([&] { ++deadEvents; });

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

    Frames(5);
    EXPECT_EQ(battle->died.size(), 1u);
    EXPECT_EQ(deadEvents, 1);
}

TEST_F(UnitDeathTest, ObjectGoesAfterItsDeathTime) {
    struct Case {
        bool hasDieAni;
        float gone; // seconds after the Die state
    };
    for (const Case c : {Case{true, 1.0f}, Case{false, 0.25f}}) {
        SCOPED_TRACE(c.hasDieAni);
        auto* attacker = Make({.enemy = false});
        auto* target = Make({.enemy = true, .hp = 10});
        target->hasDieAni = c.hasDieAni;
        target->StartBattle();
        engine::Ref<SoldierBase> ref(target);
        target->Injured(Hit(attacker, 10));
        Frames(1); // Die, then End
        world.RunFor(c.gone - 0.1f);
        EXPECT_TRUE(ref);
        world.RunFor(0.2f);
        EXPECT_FALSE(ref);
    }
}

} // namespace
