/*
 * Tests the adapter between animator and unit without a controller: the tests themselves call
 * FrameCallback, OnStateEnter and OnStateExit, in place of clips and state behaviours. What
 * arrives at the unit is read from the log of FrameLogUnit, from its state and rigid flag, or from
 * the target's health. MakeHero builds a unit with an adapter on a child object, while the
 * fixture's Make gives one without.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UnitCoreFixture.h"
#include "game/battle/AnimHeroAnim.h"
#include "game/battle/AnimHeroBase.h"
#include "game/battle/AtkSpeedBuff.h"
#include "game/battle/EmptyAnim.h"

using namespace unitcore_test;

namespace {

// Logs the calls the adapter makes, in order. Attack also runs the base version, so damage is
// still dealt; the other three overrides only log.
class FrameLogUnit : public AnimHeroBase {
public:
    std::vector<std::string> log;
    void CustomFrameCallback(const std::string& s) override { log.push_back("custom:" + s); }
    void OtherAnimEnd(int i) override { log.push_back("other:" + std::to_string(i)); }
    void SkillAttack(int i) override { log.push_back("skill:" + std::to_string(i)); }
    void Attack(Damage d) override {
        // A frame event passes an empty Damage, which leaves the base class to work out the hit
        // from the unit's own values.
        log.push_back(d.valid ? "attack:valid" : "attack:empty");
        AnimHeroBase::Attack(d);
    }
};

class AnimBridgeTest : public UnitCoreTest {
protected:
    // A unit with its animator-driven adapter on a child, built as a template is: creation callbacks after
    // the whole tree exists.
    template <typename T = FrameLogUnit> T* MakeHero(const UnitSpec& spec, AnimHeroAnim** adapter) {
        world.BeginAwakeBatch();
        engine::GameObject* go = engine::GameObject::Create("hero");
        go->transform()->SetPosition(spec.pos);
        engine::GameObject* model = engine::GameObject::Create("model");
        model->transform()->SetParent(go->transform(), false);
        *adapter = model->AddComponent<AnimHeroAnim>();
        T* unit = go->AddComponent<T>();
        world.EndAwakeBatch();
        SoldierData data;
        data.heroId = spec.id;
        data.battleData =
            BattleData{spec.hp, spec.hp, spec.atk, spec.atkRange, spec.atkSpeed, spec.defense, 1};
        unit->InitData(data, spec.enemy, false);
        return unit;
    }
};

TEST_F(AnimBridgeTest, FrameEventsFromTheClipsReachTheUnit) {
    AnimHeroAnim* adapter = nullptr;
    auto* unit = MakeHero({.enemy = false}, &adapter);
    // Nobody linked the two by hand: unit and adapter have to find each other across parent and
    // child while they are set up.
    ASSERT_EQ(unit->animAnim.get(), adapter);
    ASSERT_EQ(adapter->Hero(), unit);
    struct Case {
        const char* event;
        std::vector<std::string> expected;
    };
    // Skill and other take the number after the prefix, and cuss hands on the rest of the text.
    // The case other12 needs more than one digit read, and AttackLate shows that Attack must match
    // as a whole.
    const Case cases[] = {
        {"", {}},
        {"Attack", {"attack:empty"}},
        {"Skill2", {"skill:2"}},
        {"other0", {"other:0"}},
        {"other12", {"other:12"}},
        {"cussFlash", {"custom:Flash"}},
        {"AttackLate", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        unit->log.clear();
        // The message counts as delivered even for the events that leave the log empty.
        EXPECT_TRUE(adapter->gameObject()->SendMessage("FrameCallback", c.event));
        EXPECT_EQ(unit->log, c.expected);
    }
}

TEST_F(AnimBridgeTest, AttackFrameHitsTheTargetOnlyWhileAttacking) {
    AnimHeroAnim* adapter = nullptr;
    auto* unit = MakeHero({.id = 20002, .enemy = true, .atk = 15, .atkRange = 2}, &adapter);
    auto* target = Make({.enemy = false, .pos = {0, 0, 1}, .hp = 100});
    unit->SetEnemy(target);
    // The target is set and in range, but the unit is not in the Attacking state, so this frame
    // deals nothing.
    adapter->FrameCallback("Attack");
    EXPECT_FLOAT_EQ(target->battleData.hp, 100);
    unit->SetState(ERoleState::Attacking);
    adapter->FrameCallback("Attack");
    adapter->FrameCallback("Attack");
    // Two frames at 15 each: 100 - 30 = 70.
    EXPECT_FLOAT_EQ(target->battleData.hp, 70);
}

TEST_F(AnimBridgeTest, EnteringTheAttackStateRechecksTheTarget) {
    AnimHeroAnim* adapter = nullptr;
    auto* unit = MakeHero({.enemy = true, .atkRange = 1}, &adapter);
    auto* target = Make({.enemy = false, .pos = {0, 0, 0.5f}});
    battle->defenceSoldiers.emplace_back(target);
    unit->SetEnemy(target);
    unit->SetState(ERoleState::Attacking);
    adapter->OnStateEnter(std::string("Attack"));
    EXPECT_EQ(unit->State(), ERoleState::Attacking);
    target->transform()->SetPosition({0, 0, 3});
    adapter->OnStateEnter(std::string("Idle")); // other states start no cycle
    EXPECT_EQ(unit->State(), ERoleState::Attacking);
    // At distance 3 the target is beyond the range of 1, so a new attack cycle drops it and sends
    // the unit back to searching.
    adapter->OnStateEnter(std::string("Attack"));
    EXPECT_EQ(unit->State(), ERoleState::FindTarget);
    EXPECT_EQ(unit->Enemy(), nullptr);
}

TEST_F(AnimBridgeTest, StaggerAndSleepBlockWalkingUntilTheRigidStateIsLeft) {
    AnimHeroAnim* adapter = nullptr;
    auto* unit = MakeHero({}, &adapter);
    adapter->Sleep();
    EXPECT_TRUE(unit->rigid);
    // Only leaving a state reported as Rigid frees the unit; an Idle state left on the way into
    // the sleep must not.
    adapter->OnStateExit(std::string("Idle"));
    EXPECT_TRUE(unit->rigid);
    adapter->OnStateExit(std::string("Rigid"));
    EXPECT_FALSE(unit->rigid);
}

TEST_F(AnimBridgeTest, AttackPauseLastsTheBuffedInterval) {
    AnimHeroAnim* adapter = nullptr;
    auto* unit = MakeHero({.atkSpeed = 1.5f}, &adapter);
    // The base of 1.5 s and the buff of 0.5 come to a pause of 1 s, so it still runs at 0.95 s and
    // is over at 1.05 s. Without the buff it would still be running at the second check.
    unit->AddBuff<AtkSpeedBuff>([](AtkSpeedBuff* b) { b->SetValue(0.5f, 10); });
    adapter->StartAttackPause();
    EXPECT_TRUE(adapter->AttackPauseRunning());
    world.RunFor(0.95);
    EXPECT_TRUE(adapter->AttackPauseRunning());
    world.RunFor(0.1);
    EXPECT_FALSE(adapter->AttackPauseRunning());
}

TEST_F(AnimBridgeTest, ReleasingASkillRunsItsEffectAtOnceAndStaticSelfStepsTheSpeed) {
    AnimHeroAnim* adapter = nullptr;
    auto* unit = MakeHero({}, &adapter);
    // No frame event is sent here, so the logged skill comes from ReleaseSkill itself.
    adapter->ReleaseSkill(1);
    EXPECT_EQ(unit->log, std::vector<std::string>{"skill:1"});
    unit->StaticSelf(true);
    EXPECT_FLOAT_EQ(adapter->AnimatorSpeed(), 0);
    EXPECT_FALSE(adapter->CanMove()); // a stopped animator never walks
    unit->StaticSelf(false);
    EXPECT_FLOAT_EQ(adapter->AnimatorSpeed(), 1);
}

TEST_F(AnimBridgeTest, UnitWithoutAdapterGetsOneThatNeverWalks) {
    auto* unit = Make({});
    // Anim() is not null for a unit built without an adapter: an EmptyAnim stands in, tied to the
    // unit, and its refusal to walk holds even in the Moving state.
    auto* empty = dynamic_cast<EmptyAnim*>(unit->Anim());
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->Hero(), unit);
    EXPECT_FALSE(unit->CanMove(ERoleState::Moving));
}

} // namespace
