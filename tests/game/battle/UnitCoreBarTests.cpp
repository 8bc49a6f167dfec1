#include <gtest/gtest.h>

#include "UnitCoreFixture.h"
#include "game/ui/BloodStrand.h"

using namespace unitcore_test;

namespace {

class BarTest : public UnitCoreTest {
protected:
    BloodStrand* bar = engine::GameObject::Create("bar")->AddComponent<BloodStrand>();
};

TEST_F(BarTest, HealthBarShrinksToTheLeftAndHidesWhenEmpty) {
    bar->Init(100, true, false);
    EXPECT_EQ(bar->DrawnLayout().fillSprite, "blood_enemy");
    EXPECT_FLOAT_EQ(bar->DrawnLayout().fillWidth, 2.9f);
    bar->ReduceHp(10);
    world.RunFor(0.35);
    EXPECT_NEAR(bar->DrawnLayout().fillWidth, 2.61f, 1e-4f);
    EXPECT_NEAR(bar->DrawnLayout().fillLocalX, -0.145f, 1e-4f);
    EXPECT_FLOAT_EQ(bar->currentHp, 90);
    bar->ReduceHp(-50); // refills, never above the total
    EXPECT_FLOAT_EQ(bar->currentHp, 100);
    bar->ReduceHp(200);
    EXPECT_FLOAT_EQ(bar->currentHp, 0);
    EXPECT_FLOAT_EQ(bar->DrawnLayout().alpha, 0);
}

TEST_F(BarTest, CooldownBarIsBlueWhenFullAndGreenWhileFilling) {
    bar->Init(30, false, true);
    EXPECT_EQ(bar->DrawnLayout().fillSprite, "cd_blue");
    bar->ReduceHp(30);
    world.RunFor(0.35);
    EXPECT_EQ(bar->DrawnLayout().fillSprite, "cd_green");
    EXPECT_FLOAT_EQ(bar->DrawnLayout().maskScaleX, 0);
    bar->ReduceHp(-15);
    world.RunFor(0.35);
    EXPECT_NEAR(bar->DrawnLayout().maskScaleX, 0.5f * 10.12095f, 1e-4f);
    EXPECT_NEAR(bar->DrawnLayout().maskLocalX, 0.5f * -0.9125f, 1e-4f);
    EXPECT_FALSE(bar->IsFull());
    bar->ReduceHp(-15);
    world.RunFor(0.35);
    EXPECT_TRUE(bar->IsFull());
    EXPECT_EQ(bar->DrawnLayout().fillSprite, "cd_blue");
}

TEST_F(BarTest, ShowCancelsAPendingHide) {
    bar->Init(100, false, false);
    bar->HideBloodProgress(5);
    world.RunFor(4);
    bar->ShowBloodProgress();
    world.RunFor(2);
    EXPECT_FLOAT_EQ(bar->DrawnLayout().alpha, 1);
    bar->HideBloodProgress(1);
    world.RunFor(1.1);
    EXPECT_FLOAT_EQ(bar->DrawnLayout().alpha, 0);
}

// A hit shows the unit's bar and hides it again five seconds later.
TEST_F(BarTest, HitsShowTheUnitsBarForFiveSeconds) {
    auto* attacker = Make({.enemy = false});
    auto* unit = Make({.enemy = true, .hp = 100});
    unit->bloodStrand = bar;
    unit->InitData(unit->soldierData, true, false);
    bar->Hide(0);
    unit->Injured(Hit(attacker, 25));
    EXPECT_FLOAT_EQ(bar->DrawnLayout().alpha, 1);
    EXPECT_FLOAT_EQ(bar->currentHp, 75);
    world.RunFor(4.9);
    EXPECT_FLOAT_EQ(bar->DrawnLayout().alpha, 1);
    world.RunFor(0.2);
    EXPECT_FLOAT_EQ(bar->DrawnLayout().alpha, 0);
}

} // namespace
