/*
 * Runs AnimHeroAnim on a real Animator, with a controller parsed from the JSON below, so that
 * states, clip events and exit times come from stepping the world and not from direct calls. The
 * unit sits on the root object and the animator with its adapter on a model child. The tests give
 * an order to the unit or the adapter, step the world and then compare the animator's current
 * state with the unit's rigid flag or the target's health.
 */
#include <gtest/gtest.h>

#include <memory>

#include "UnitCoreFixture.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "game/battle/AnimHeroAnim.h"
#include "game/battle/AnimHeroBase.h"

using namespace unitcore_test;

namespace {

// A fighting unit's controller: idle, run, a 0.6 s attack whose hit frame is at 0.3 s, the attack pause, and
// the stagger and sleep sub-machine.
constexpr const char* kController = R"({
  "name": "UnitCoreTest",
  "parameters": [
    {"name": "State", "type": "Int"}, {"name": "RigidEnum", "type": "Int"}, {"name": "AtkIdle", "type": "Bool"},
    {"name": "Win", "type": "Trigger"}, {"name": "Loser", "type": "Trigger"}, {"name": "Die", "type": "Trigger"}
  ],
  "layers": [{
    "name": "Base Layer", "defaultState": "Idle",
    "states": [
      {"name": "Idle", "tag": "Idle", "clip": {"length": 1, "loop": true}, "transitions": [
        {"to": "Run", "conditions": [{"parameter": "State", "mode": "Equals", "threshold": 2}]},
        {"to": "Attack", "conditions": [{"parameter": "State", "mode": "Equals", "threshold": 3}]}]},
      {"name": "Run", "clip": {"length": 0.8, "loop": true}, "transitions": [
        {"to": "Idle", "conditions": [{"parameter": "State", "mode": "Equals", "threshold": 0}]},
        {"to": "Attack", "conditions": [{"parameter": "State", "mode": "Equals", "threshold": 3}]}]},
      {"name": "Attack", "behaviours": ["AnimStateListener"],
       "clip": {"length": 0.6, "events": [{"time": 0.3, "function": "FrameCallback", "string": "Attack"}]},
       "transitions": [{"to": "AttackIdle", "hasExitTime": true, "exitTime": 1.0}]},
      {"name": "AttackIdle", "tag": "Idle", "behaviours": ["AtkIdleState"], "clip": {"length": 0.5, "loop": true},
       "transitions": [
        {"to": "Attack", "conditions": [{"parameter": "AtkIdle", "mode": "IfNot"},
                                        {"parameter": "State", "mode": "Equals", "threshold": 3}]},
        {"to": "Idle", "conditions": [{"parameter": "State", "mode": "NotEqual", "threshold": 3}]}]}
    ],
    "stateMachines": [{"name": "Rigid", "defaultState": "EntryState", "states": [
      {"name": "EntryState", "clip": {"length": 0.1}, "transitions": [
        {"to": "Stagger", "conditions": [{"parameter": "RigidEnum", "mode": "Equals", "threshold": 1}]},
        {"to": "Sleep", "conditions": [{"parameter": "RigidEnum", "mode": "Equals", "threshold": 2}]}]},
      {"name": "Stagger", "tag": "Rigid", "behaviours": ["AnimStateListener"], "clip": {"length": 0.5},
       "transitions": [{"to": "Base Layer.Idle", "hasExitTime": true, "exitTime": 1.0}]},
      {"name": "Sleep", "tag": "Rigid", "behaviours": ["AnimStateListener"], "clip": {"length": 1, "loop": true},
       "transitions": [{"to": "Base Layer.Idle", "conditions": [
         {"parameter": "RigidEnum", "mode": "Equals", "threshold": 0}]}]}]}]
  }]
})";

class AnimatorBridgeTest : public UnitCoreTest {
protected:
    // A unit whose model child carries the animator and its adapter, as a unit template builds it.
    AnimHeroBase* MakeAnimatedHero(const UnitSpec& spec, AnimHeroAnim** adapter) {
        // Parsed on the first call only and shared by the heroes built after that.
        static const auto controller = engine::AnimatorController::Parse(kController, "UnitCoreTest");
        // Creation callbacks wait for EndAwakeBatch. The unit is added last, so without the batch
        // the adapter's callbacks would run before there is a unit on the parent to find.
        world.BeginAwakeBatch();
        engine::GameObject* go = engine::GameObject::Create("hero");
        go->transform()->SetPosition(spec.pos);
        engine::GameObject* model = engine::GameObject::Create("model");
        model->transform()->SetParent(go->transform(), false);
        auto* animator = model->AddComponent<engine::Animator>();
        animator->SetController(controller);
        *adapter = model->AddComponent<AnimHeroAnim>();
        auto* unit = go->AddComponent<AnimHeroBase>();
        world.EndAwakeBatch();
        SoldierData data;
        data.heroId = spec.id;
        data.battleData =
            BattleData{spec.hp, spec.hp, spec.atk, spec.atkRange, spec.atkSpeed, spec.defense, 1};
        unit->InitData(data, spec.enemy, false);
        return unit;
    }
    // Reads layer 0, the controller's only layer. States inside the Rigid machine come back under
    // their bare name, such as Stagger.
    static std::string Current(AnimHeroAnim* a) { return a->m_animator->GetCurrentAnimatorStateInfo(0).name; }
};

TEST_F(AnimatorBridgeTest, HitFramesStrikeOncePerCycleOfClipPlusPause) {
    AnimHeroAnim* adapter = nullptr;
    auto* attacker = MakeAnimatedHero({.enemy = true, .atk = 10, .atkRange = 1.5f, .atkSpeed = 1}, &adapter);
    auto* target = Make({.enemy = false, .pos = {0, 0, 1}, .hp = 100});
    // No enemy is set by hand, so the attacker has to find this unit through the list. At distance
    // 1 it is within the range of 1.5 and no walking delays the first attack.
    battle->defenceSoldiers.emplace_back(target);
    attacker->StartBattle();

    world.RunFor(0.2);
    EXPECT_EQ(attacker->State(), ERoleState::Attacking);
    EXPECT_EQ(Current(adapter), "Attack");
    EXPECT_FALSE(adapter->CanMove()); // the attack clip holds the unit in place
    EXPECT_FLOAT_EQ(target->battleData.hp, 100);
    world.RunFor(0.3); // the hit frame at 0.3 s
    EXPECT_FLOAT_EQ(target->battleData.hp, 90);
    // One cycle is the 0.6 s clip plus the 1 s pause, so hits fall at about 0.3 s and 1.9 s. The
    // checks come at 0.5 s, 1.7 s and 2.2 s, which gives one hit, still one, then two.
    world.RunFor(1.2); // the rest of the clip and most of the 1 s pause: no second hit yet
    EXPECT_FLOAT_EQ(target->battleData.hp, 90);
    world.RunFor(0.5);
    EXPECT_FLOAT_EQ(target->battleData.hp, 80);
}

TEST_F(AnimatorBridgeTest, AHitStaggersOnlyFromAnIdleStateAndTheStaggerEndsWithItsState) {
    AnimHeroAnim* adapter = nullptr;
    auto* unit = MakeAnimatedHero({.enemy = true}, &adapter);
    Frames(2);
    ASSERT_EQ(Current(adapter), "Idle");
    // The controller has no transition from Idle into the Rigid machine, so the adapter has to
    // enter it itself. EntryState then passes on to Stagger when RigidEnum is 1 and to Sleep when
    // it is 2.
    adapter->Injured();
    Frames(2);
    EXPECT_TRUE(unit->rigid);
    EXPECT_EQ(Current(adapter), "Stagger");
    // Stagger leaves by exit time at the end of its 0.5 s clip: 0.3 s is still inside it, 0.7 s is
    // past it.
    world.RunFor(0.3);
    EXPECT_TRUE(unit->rigid);
    world.RunFor(0.4);
    EXPECT_FALSE(unit->rigid);
    EXPECT_EQ(Current(adapter), "Idle");

    adapter->Run();
    Frames(2);
    ASSERT_EQ(Current(adapter), "Run");
    EXPECT_TRUE(adapter->CanMove());
    // Run does not carry the Idle tag that Idle and AttackIdle have, and the hit leaves both the
    // state and the rigid flag alone.
    adapter->Injured();
    Frames(2);
    EXPECT_FALSE(unit->rigid);
    EXPECT_EQ(Current(adapter), "Run");
    // A negative speed is clamped to 0. The unit is still in Run, where it could move a moment
    // ago, so the speed alone now holds it.
    adapter->SetAnimatorSpeed(-3);
    EXPECT_FLOAT_EQ(adapter->m_animator->speed(), 0);
    EXPECT_FALSE(adapter->CanMove());
}

TEST_F(AnimatorBridgeTest, SleepHoldsTheUnitUntilItWakes) {
    AnimHeroAnim* adapter = nullptr;
    auto* unit = MakeAnimatedHero({.enemy = true}, &adapter);
    // The Sleep clip loops and its only way out is RigidEnum 0, so the clip's length cannot end it
    // as it does for Stagger. The 1 s given here has to run out first.
    unit->Sleep(1.0f);
    Frames(2);
    EXPECT_EQ(Current(adapter), "Sleep");
    EXPECT_TRUE(unit->rigid);
    // The extra 0.1 s leaves frames for the animator to take the transition back to Idle after
    // waking.
    world.RunFor(1.1);
    EXPECT_EQ(Current(adapter), "Idle");
    EXPECT_FALSE(unit->rigid);
}

} // namespace
