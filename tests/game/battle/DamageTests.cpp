/*
 * Checks how a hit turns into lost health, from the attacker's buffed attack, through buffs on
 * either side and the target's defence, to the returned amount. Some tests hand a prepared record
 * straight to Injured, which isolates the target's half; others go through AttackForTarget or
 * Attack, which add the attacker's state and buffs. The last test spreads one record over an area
 * through the battle object. Hooks in UnitHooks are swapped for local lambdas to count effects and
 * collect statistics.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UnitCoreFixture.h"
#include "game/battle/AttackBuff.h"
#include "game/battle/DamageCalculation.h"
#include "game/battle/DefenceDeBuff.h"
#include "game/battle/ShieldBuff.h"

using namespace unitcore_test;

namespace {

using DamageStepsTest = UnitCoreTest;

TEST_F(DamageStepsTest, HealthFallsByTheAmountAndTheResultIsTruncated) {
    struct Case {
        float atk;
        float defense;
        int returned;
        float hpLeft;
    };
    // The second row separates the two results: 12.8 comes off health in full, leaving 87.2, while
    // the returned int drops the fraction and reads 12.
    const Case cases[] = {
        {37, 0, 37, 63},
        {12.8f, 0, 12, 87.2f},
        {30, 1, 15, 85},  // defence divides by defence + 1
        {250, 0, 250, 0}, // an overkill reports the whole amount; health stops at 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.atk);
        // Both units are made anew for each row, so health starts at 100 and no loss carries over.
        auto* attacker = Make({.enemy = false});
        auto* target = Make({.enemy = true, .hp = 100, .defense = c.defense});
        EXPECT_EQ(target->Injured(Hit(attacker, c.atk)), c.returned);
        EXPECT_FLOAT_EQ(target->battleData.hp, c.hpLeft);
    }
}

TEST_F(DamageStepsTest, RefusedHitsReturnZeroAndChangeNothing) {
    auto* attacker = Make({.enemy = false, .atk = 20});
    auto* target = Make({.enemy = true, .hp = 100});
    int effects = 0;
    // Stands in for the real effect display and returns no object; the counter shows whether a hit
    // got far enough to be displayed.
    UnitHooks::showEffect = [&](const std::string&, engine::Vector3, engine::Transform*, float) {
        ++effects;
        return static_cast<engine::Behaviour*>(nullptr);
    };

    // The attacker is not attacking: an ordinary hit (for example a late projectile) deals nothing.
    attacker->SetState(ERoleState::FindTarget);
    EXPECT_EQ(attacker->AttackForTarget(target, Damage{}, false), 0);
    EXPECT_EQ(attacker->AttackForTarget(nullptr, Damage{}, true), 0);
    for (ERoleState s : {ERoleState::Wining, ERoleState::Die, ERoleState::End}) {
        // The state is written straight to the field, so the target is put into each finished
        // state without going through SetState.
        target->m_state = s;
        EXPECT_EQ(attacker->AttackForTarget(target, Damage{}, true), 0);
    }
    EXPECT_FLOAT_EQ(target->battleData.hp, 100);
    EXPECT_EQ(effects, 0);

    // The same pair now lands a hit for the full 20 with one effect, which proves that the zeros
    // above came from the states and the null target, not from the setup.
    target->m_state = ERoleState::FindTarget;
    attacker->SetState(ERoleState::Attacking);
    EXPECT_EQ(attacker->AttackForTarget(target, Damage{}, false), 20);
    EXPECT_EQ(effects, 1);
}

TEST_F(DamageStepsTest, OrdinaryHitsUseTheBuffedAttack) {
    auto* attacker = Make({.enemy = false, .atk = 40});
    auto* target = Make({.enemy = true, .hp = 200});
    // The record passed to Attack is empty, so the amount has to come from the attacker: 40 raised
    // by half is 60, and 200 - 60 leaves 140.
    attacker->AddBuff<AttackBuff>([](AttackBuff* b) { b->SetValue(0.5f); });
    attacker->SetState(ERoleState::Attacking);
    attacker->SetEnemy(target);
    attacker->Attack(Damage{});
    EXPECT_FLOAT_EQ(target->battleData.hp, 140);
}

TEST_F(DamageStepsTest, AttackPreBuffersRaiseTheRecordAndStatisticsSeeTheResult) {
    // The record arrives by value and the processing state by reference, so a buff of this kind
    // changes the hit through the state alone. Adding to the fields, not assigning them, keeps
    // what earlier buffs contributed.
    struct Fury : BuffBase, IAttackPreBuffer {
        void Handle(Damage, DamageStateProcessingResult& s) override {
            s.upAtk_percentage += 0.5f;
            s.upAtk_value += 2;
        }
        // Names the interface under which the buff is looked up when a hit is prepared.
        std::vector<std::type_index> BufferInterfaces() const override { return {typeid(IAttackPreBuffer)}; }
    };
    std::vector<float> stats;
    UnitHooks::addStats = [&](bool self, int id, float val, float) {
        EXPECT_TRUE(self);
        EXPECT_EQ(id, 30002);
        stats.push_back(val);
    };
    auto* attacker = Make({.id = 30002, .enemy = false, .atk = 10});
    auto* target = Make({.enemy = true, .hp = 100});
    attacker->AddBuff<Fury>();
    attacker->SetState(ERoleState::Attacking);
    Damage carried = Hit(attacker, 10);
    bool oldCallbackRan = false;
    carried.delayResult = [&](const DamageCalculation::CalResult&) { oldCallbackRan = true; };
    // The percentage applies before the flat value: 10 * 1.5 + 2 = 17. The other order would give
    // (10 + 2) * 1.5 = 18.
    EXPECT_EQ(attacker->AttackForTarget(target, carried, false), 17);
    EXPECT_EQ(stats, std::vector<float>{17});
    EXPECT_FALSE(oldCallbackRan); // the statistics callback replaces what the record carried
}

TEST_F(DamageStepsTest, CritIsDrawnOneTimeInTenAndDoesNotChangeTheAmount) {
    auto* attacker = Make({.enemy = false, .atk = 10});
    int crits = 0;
    for (int i = 0; i < 2000; ++i) {
        Damage d = DamageCalculation::CreateDamage(attacker, attacker->battleData);
        EXPECT_FLOAT_EQ(d.atk, 10);
        crits += d.crit;
    }
    // With a chance of one in ten, 2000 draws average 200 crits with a standard deviation of about
    // 13, so the bounds of 60 either side leave more than four deviations for chance.
    EXPECT_GT(crits, 140);
    EXPECT_LT(crits, 260);
}

TEST_F(DamageStepsTest, ShieldReducesTheHitThatBreaksIt) {
    auto* attacker = Make({.enemy = false});
    auto* target = Make({.enemy = true, .hp = 200});
    auto* shield = target->AddBuff<ShieldBuff>([](ShieldBuff* s) { s->InitByHP(0.2f, 50); });
    // The shield takes a fifth off the hit, 60 * 0.8 = 48, even though this same hit uses it up.
    // Afterwards no injure buff is left on the target, so the next 60 arrives whole.
    EXPECT_EQ(target->Injured(Hit(attacker, 60)), 48);
    EXPECT_TRUE(target->GetBuffsByType<IInjurePreBuffer>().empty());
    (void)shield;
    EXPECT_EQ(target->Injured(Hit(attacker, 60)), 60);
}

TEST_F(DamageStepsTest, DefenceDebuffMakesHitsHarder) {
    auto* attacker = Make({.enemy = false});
    auto* target = Make({.enemy = true, .hp = 100, .defense = 1});
    target->AddBuff<DefenceDeBuff>([](DefenceDeBuff* b) { b->SetReduceDefence(1); });
    // Taking 1 from a defence of 1 lowers the divisor from 2 to 1, so all 30 arrives; without the
    // debuff it would be 15.
    EXPECT_EQ(target->Injured(Hit(attacker, 30)), 30);
}

using AreaDamageTest = UnitCoreTest;

TEST_F(AreaDamageTest, ReachesComputerUnitsWithinRangeWhateverTheAttackersState) {
    auto* hero = Make({.id = 30003, .enemy = false, .atk = 25});
    hero->SetState(ERoleState::FindTarget);
    auto* near = Make({.enemy = true, .pos = {1, 0, 0}, .hp = 100});
    auto* edge = Make({.enemy = true, .pos = {0, 0, 3}, .hp = 100});
    // The range includes its border: the unit at exactly 3 is hit, this one at 3.1 is not.
    auto* far = Make({.enemy = true, .pos = {3.1f, 0, 0}, .hp = 100});
    auto* gone = Make({.enemy = true, .pos = {0.5f, 0, 0}, .hp = 100});
    gone->m_state = ERoleState::End;
    auto* friendly = Make({.enemy = false, .pos = {0, 0, 0}, .hp = 100});
    for (SoldierBase* s : {near, edge, far, gone})
        battle->attackSoldiers.emplace_back(s);
    battle->defenceSoldiers.emplace_back(friendly);

    const std::vector<SoldierBase*> hit = battle->OnAOEDamageHappen({0, 0, 0}, 3, Hit(hero, 25));
    // The vectors are compared in order, so the result must follow the order in which the units
    // were added to attackSoldiers.
    EXPECT_EQ(hit, (std::vector<SoldierBase*>{near, edge, gone})); // a refused unit in range still counts
    EXPECT_FLOAT_EQ(near->battleData.hp, 75);
    EXPECT_FLOAT_EQ(edge->battleData.hp, 75);
    EXPECT_FLOAT_EQ(far->battleData.hp, 100);
    EXPECT_FLOAT_EQ(gone->battleData.hp, 100);
    EXPECT_FLOAT_EQ(friendly->battleData.hp, 100);
}

} // namespace
