/*
 * Checks how buffs change a unit's numbers. AddBuff files a component under the interfaces it
 * names, and reading a stat folds the buffs filed for it over the stored value, which itself stays
 * as it was. Timed buffs leave their list as the world runs, but the interface key remains, and
 * freezing relies on that key. The freeze tests replace the effect hooks to count how often the
 * ice effect is shown and given back.
 */
#include <gtest/gtest.h>

#include "UnitCoreFixture.h"
#include "game/battle/AtkSpeedBuff.h"
#include "game/battle/AttackBuff.h"
#include "game/battle/DefenceDeBuff.h"
#include "game/battle/IceBuff.h"
#include "support/LogCapture.h"

using namespace unitcore_test;

namespace {

using BuffFoldingTest = UnitCoreTest;

TEST_F(BuffFoldingTest, RatesOfTheStoredValueAddUp) {
    auto* u = Make({.atk = 40, .atkSpeed = 1.5f, .defense = 10});
    EXPECT_FLOAT_EQ(u->Atk(), 40);
    u->AddBuff<AttackBuff>([](AttackBuff* b) { b->SetValue(0.5f, 3); });
    EXPECT_FLOAT_EQ(u->Atk(), 60);
    u->AddBuff<AttackBuff>([](AttackBuff* b) { b->SetValue(0.5f); });
    // Two rates of 0.5 give 40 * (1 + 0.5 + 0.5) = 80. Applying them one after the other would
    // give 90.
    EXPECT_FLOAT_EQ(u->Atk(), 80);

    u->AddBuff<AtkSpeedBuff>([](AtkSpeedBuff* b) { b->SetValue(0.25f, 3); });
    // Attack speed is an interval, so a rate divides it: 1.5 / 1.25 = 1.2, then 1.5 / (1 + 0.25 +
    // 0.25) = 1.
    EXPECT_FLOAT_EQ(u->AtkSpeed(), 1.2f);
    u->AddBuff<AtkSpeedBuff>([](AtkSpeedBuff* b) { b->SetValue(0.25f, 3); });
    EXPECT_FLOAT_EQ(u->AtkSpeed(), 1.0f);

    u->AddBuff<DefenceDeBuff>([](DefenceDeBuff* b) { b->SetReduceDefence(0.3f); });
    EXPECT_FLOAT_EQ(u->Defense(), 7);
    EXPECT_FLOAT_EQ(u->battleData.defense, 10); // the stored numbers never change
    EXPECT_EQ(u->AllBuff().size(), 5u);

    auto* bare = Make({.defense = 0});
    bare->AddBuff<DefenceDeBuff>([](DefenceDeBuff* b) { b->SetReduceDefence(0.3f); });
    EXPECT_FLOAT_EQ(bare->Defense(), 0);
}

TEST_F(BuffFoldingTest, TimedBuffsEndAndLeaveTheirKeyLastingOnesStay) {
    auto* u = Make({.atk = 40, .atkSpeed = 1});
    u->AddBuff<AttackBuff>([](AttackBuff* b) { b->SetValue(0.5f, 1); });
    u->AddBuff<AtkSpeedBuff>([](AtkSpeedBuff* b) { b->SetValue(1, 2); });
    auto* lasting = u->AddBuff<AttackBuff>([](AttackBuff* b) { b->SetValue(0.25f); });
    // Held through a Ref so the test can still ask, after the time has run and the buff is
    // removed, whether the component exists.
    engine::Ref<AttackBuff> lastingRef(lasting);

    world.RunFor(0.9);
    // Both attack buffs still count: 40 * 1.75 = 70. After 1.1 seconds the timed one is gone and
    // 40 * 1.25 = 50 is left.
    EXPECT_FLOAT_EQ(u->Atk(), 70);
    world.RunFor(0.2);
    EXPECT_FLOAT_EQ(u->Atk(), 50);
    EXPECT_FLOAT_EQ(u->AtkSpeed(), 0.5f);
    world.RunFor(1.0);
    EXPECT_FLOAT_EQ(u->AtkSpeed(), 1);
    EXPECT_TRUE(u->HasBuff<IAttackSpeedBuffer>()); // keys stay, with an empty list
    EXPECT_TRUE(u->GetBuffsByType<IAttackSpeedBuffer>().empty());
    world.RunFor(30);
    EXPECT_TRUE(lastingRef);
    EXPECT_FLOAT_EQ(u->Atk(), 50);

    u->RemoveBuff(lasting);
    EXPECT_FLOAT_EQ(u->Atk(), 40);
    EXPECT_TRUE(lastingRef); // removing does not destroy the component
}

TEST_F(BuffFoldingTest, BuffFiledUnderTwoInterfacesIsListedTwice) {
    struct Both : BuffBase, IAttackBuffer, IDefenseBuffer {
        // One override serves both interfaces. The second argument is the value folded so far, so
        // attack goes from 40 to 41 and defence from 0 to 1.
        float Handle(float, float a) override { return a + 1; }
        std::vector<std::type_index> BufferInterfaces() const override {
            return {typeid(IAttackBuffer), typeid(IDefenseBuffer)};
        }
    };
    auto* u = Make({.atk = 40});
    auto* b = u->AddBuff<Both>();
    EXPECT_EQ(u->AllBuff(), (std::vector<BuffBase*>{b, b}));
    EXPECT_FLOAT_EQ(u->Atk(), 41);
    EXPECT_FLOAT_EQ(u->Defense(), 1);
}

TEST_F(BuffFoldingTest, AddPreBuffersSeeLaterBuffsAndWeakeningCountsEachSourceOnce) {
    struct Weakener : BuffBase, IAddBuffPreBuffer {
        void Handle(BuffBase* added) override {
            // Called twice on purpose: the same source must count 0.6 once, not 1.2.
            added->Weaken(this, 0.6f);
            added->Weaken(this, 0.6f);
        }
        std::vector<std::type_index> BufferInterfaces() const override { return {typeid(IAddBuffPreBuffer)}; }
    };
    auto* u = Make({});
    auto* w1 = u->AddBuff<Weakener>();
    auto* w2 = u->AddBuff<Weakener>(); // weakened by w1
    auto* atk = u->AddBuff<AttackBuff>([](AttackBuff* b) { b->SetValue(0.1f); });
    // A pre-buffer sees buffs added after it, not itself, so the first one stays at 0.
    EXPECT_FLOAT_EQ(w1->weakenVal, 0);
    EXPECT_FLOAT_EQ(w2->weakenVal, 0.6f);
    EXPECT_FLOAT_EQ(atk->weakenVal, 1); // two sources, clamped to 1
    EXPECT_EQ(atk->weakenSouurces.size(), 2u);
}

TEST_F(BuffFoldingTest, HasBuffWithAClassLogsAndStillAnswers) {
    auto* u = Make({});
    u->AddBuff<AttackBuff>([](AttackBuff* b) { b->SetValue(0.1f); });
    LogCapture log;
    // Buffs are filed by interface, so asking for the class AttackBuff finds no key even though
    // such a buff is on the unit.
    EXPECT_FALSE(u->HasBuff<AttackBuff>());
    EXPECT_NE(log.Text().find("必须是buff接口"), std::string::npos);
    LogCapture quiet;
    EXPECT_TRUE(u->HasBuff<IAttackBuffer>());
    EXPECT_EQ(quiet.Text(), "");
}

using FreezeTest = UnitCoreTest;

TEST_F(FreezeTest, HalvesSpeedForTwoSecondsAndMarksTheUnitForever) {
    int shown = 0, recycled = 0;
    engine::GameObject* fx = engine::GameObject::Create("IceEffect");
    auto* fxBehaviour = fx->AddComponent<engine::Behaviour>();
    UnitHooks::showEffect = [&](const std::string& name, engine::Vector3, engine::Transform*, float) {
        EXPECT_EQ(name, "IceEffect");
        ++shown;
        return fxBehaviour;
    };
    UnitHooks::recycleEffect = [&](engine::Behaviour*) { ++recycled; };

    auto* u = Make({});
    // A starting rate other than 1 shows that the freeze halves the current rate, 1.2 to 0.6, and
    // later gives back 1.2 instead of a fixed 1.
    u->SetMoveSpeedRate(1.2f);
    EXPECT_FALSE(u->HasBuff<IIceBuffer>());
    u->AddBuff<IceBuff>();
    EXPECT_FLOAT_EQ(u->MoveSpeedRate(), 0.6f);
    world.RunFor(1.9);
    EXPECT_FLOAT_EQ(u->MoveSpeedRate(), 0.6f);
    world.RunFor(0.2);
    EXPECT_FLOAT_EQ(u->MoveSpeedRate(), 1.2f);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(recycled, 1);
    // Freeze sources look at the key, which stays: the unit is never frozen again.
    EXPECT_TRUE(u->HasBuff<IIceBuffer>());
    EXPECT_TRUE(u->GetBuffsByType<IIceBuffer>().empty());
}

TEST_F(FreezeTest, DeathRecyclesTheEffectOnce) {
    engine::GameObject* fx = engine::GameObject::Create("IceEffect");
    auto* fxBehaviour = fx->AddComponent<engine::Behaviour>();
    int recycled = 0;
    UnitHooks::showEffect = [&](const std::string&, engine::Vector3, engine::Transform*, float) {
        return fxBehaviour;
    };
    UnitHooks::recycleEffect = [&](engine::Behaviour*) { ++recycled; };
    auto* attacker = Make({.enemy = false});
    auto* u = Make({.hp = 10});
    u->StartBattle();
    u->AddBuff<IceBuff>();
    // The hit of 10 takes exactly the unit's 10 health, so it dies while still frozen.
    u->Injured(Hit(attacker, 10));
    // Runs past the two seconds of the freeze, so a second recycle from its normal end would be
    // counted too.
    world.RunFor(3);
    EXPECT_EQ(recycled, 1);
}

} // namespace
