/*
 * Checks BloodStrand both as a unit's health bar and as a skill cooldown bar, mostly by reading
 * DrawnLayout, the state it computes for drawing, so that only the sprite test needs real
 * renderers. The tests give the bar a total with Init, move its value with ReduceHp, then run the
 * world for a moment so the drawn fill can catch up. The later tests cover the timed hiding, the
 * link to a unit's hits, and the way the bar follows the camera.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UnitCoreFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/ui/BloodStrand.h"

using namespace unitcore_test;

namespace {

float Vector3Distance(engine::Vector3 a, engine::Vector3 b) {
    return engine::Vector3::Distance(a, b);
}

class BarTest : public UnitCoreTest {
protected:
    // The initializer runs after the base fixture is constructed, so the world already exists, but
    // before SetUp adds the timers and the battle.
    BloodStrand* bar = engine::GameObject::Create("bar")->AddComponent<BloodStrand>();
};

TEST_F(BarTest, HealthBarShrinksToTheLeftAndHidesWhenEmpty) {
    bar->Init(100, true, false);
    EXPECT_EQ(bar->DrawnLayout().fillSprite, "blood_enemy");
    EXPECT_FLOAT_EQ(bar->DrawnLayout().fillWidth, 2.9f);
    bar->ReduceHp(10);
    world.RunFor(0.35);
    // At 90 of 100 the width is 2.9 * 0.9 = 2.61. The centre moves left by half of the lost 0.29,
    // which is 0.145, so the left edge stays put.
    EXPECT_NEAR(bar->DrawnLayout().fillWidth, 2.61f, 1e-4f);
    EXPECT_NEAR(bar->DrawnLayout().fillLocalX, -0.145f, 1e-4f);
    EXPECT_FLOAT_EQ(bar->currentHp, 90);
    bar->ReduceHp(-50); // refills, never above the total
    EXPECT_FLOAT_EQ(bar->currentHp, 100);
    bar->ReduceHp(200);
    EXPECT_FLOAT_EQ(bar->currentHp, 0);
    EXPECT_FLOAT_EQ(bar->DrawnLayout().alpha, 0);
}

TEST_F(BarTest, TheLayoutIsDrawnOnTheSprites) {
    engine::GameObject* fillGo = engine::GameObject::Create("fill");
    fillGo->transform()->SetParent(bar->transform(), false);
    auto* fill = fillGo->AddComponent<engine::SpriteRenderer>();
    engine::GameObject* bgGo = engine::GameObject::Create("bg");
    bgGo->transform()->SetParent(bar->transform(), false);
    auto* bg = bgGo->AddComponent<engine::SpriteRenderer>();
    bg->SetSortingOrder(4);
    bar->bloodStrand = fill;
    bar->bgRenderer = bg;
    bar->Init(100, false, false);
    bar->ReduceHp(50);
    world.RunFor(0.35);
    EXPECT_EQ(fill->sprite(), "blood_self");
    EXPECT_NEAR(fill->size().x, 1.45f, 1e-4f);
    EXPECT_NEAR(fill->size().y, 0.4f, 1e-6f);
    EXPECT_NEAR(fillGo->transform()->localPosition().x, -0.725f, 1e-4f);
    // The fill takes the background's order plus one, 4 + 1, so it is drawn over it.
    EXPECT_EQ(fill->sortingOrder(), 5);
    EXPECT_NEAR(bg->size().x, 2.9f * 1.03f, 1e-4f);
    bar->ReduceHp(50); // empty: both sprites fade out at once
    world.RunFor(0.6);
    EXPECT_NEAR(fill->color().a, 0, 1e-4f);
    EXPECT_NEAR(bg->color().a, 0, 1e-4f);
}

TEST_F(BarTest, CooldownBarIsBlueWhenFullAndGreenWhileFilling) {
    bar->Init(30, false, true);
    EXPECT_EQ(bar->DrawnLayout().fillSprite, "cd_blue");
    // A positive amount empties the bar and a negative one refills it, so casting spends the whole
    // 30 and two refills of 15 make it full again.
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

// A placed hero refills its cooldown bar a little every frame; the colour still follows the fill.
TEST_F(BarTest, CooldownBarRefilledEveryFrameTurnsGreenThenBlue) {
    // The refill loop counts 60 steps to a second, so one second fills about a third of 3. The
    // second call brings the total to 3.5 seconds, and the cap at the total absorbs the excess.
    bar->Init(3, false, true);
    bar->ReduceHp(3); // the skill was cast
    auto refill = [&](double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            bar->ReduceHp(-engine::World::kFixedStep);
            Frames(1);
        }
    };
    refill(1);
    EXPECT_FALSE(bar->IsFull());
    EXPECT_EQ(bar->DrawnLayout().fillSprite, "cd_green");
    EXPECT_NEAR(bar->DrawnLayout().maskScaleX, 10.12095f / 3, 0.5f) << "the drawn fill keeps up";
    refill(2.5);
    EXPECT_TRUE(bar->IsFull());
    EXPECT_EQ(bar->DrawnLayout().fillSprite, "cd_blue");
    EXPECT_NEAR(bar->DrawnLayout().maskScaleX, 10.12095f, 1e-4f);
}

TEST_F(BarTest, ShowCancelsAPendingHide) {
    bar->Init(100, false, false);
    bar->HideBloodProgress(5);
    world.RunFor(4);
    bar->ShowBloodProgress();
    // By now six seconds have passed since the five-second hide was requested, so a hide left
    // pending would have fired.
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
    // Make ran InitData before a bar was attached. Running it again sizes the bar to the unit's
    // 100 hp, which the 75 expected after the hit depends on.
    unit->InitData(unit->soldierData, true, false);
    // Starts hidden, so the alpha of 1 below can only come from the hit.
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

namespace {

TEST_F(BarTest, FacesTheCameraAndIsPulledTowardsItWhenTheCameraTurns) {
    engine::GameObject* camGo = engine::GameObject::Create("cam");
    camGo->SetTag(engine::Camera::kMainCameraTag);
    camGo->AddComponent<engine::Camera>();
    camGo->transform()->SetEulerAngles({35, 0, 0});
    engine::GameObject* unit = engine::GameObject::Create("unit");
    unit->transform()->SetPosition({1, 0, 1});
    engine::GameObject* barGo = engine::GameObject::Create("bar");
    barGo->transform()->SetParent(unit->transform(), false);
    barGo->transform()->SetLocalPosition({0, 2, 0});
    auto* b = barGo->AddComponent<BloodStrand>();
    Frames(1);
    const engine::Vector3 f = camGo->transform()->forward();
    // The bar's own place is (1, 2, 1), its unit's position plus the local offset, and it is drawn
    // 10 units back against the camera's forward direction.
    const engine::Vector3 expected = engine::Vector3(1, 2, 1) - f * 10;
    EXPECT_NEAR(Vector3Distance(barGo->transform()->position(), expected), 0, 1e-4f);
    EXPECT_EQ(barGo->transform()->rotation(), camGo->transform()->rotation());

    camGo->transform()->SetEulerAngles({45, 0, 0});
    Frames(1);
    const engine::Vector3 f2 = camGo->transform()->forward();
    // The pull is measured from the bar's own place again, not added to the previous frame's pull,
    // or the bar would drift with each camera turn.
    EXPECT_NEAR(Vector3Distance(barGo->transform()->position(), engine::Vector3(1, 2, 1) - f2 * 10), 0,
                1e-4f);
    // It keeps facing the camera (to rounding, in degrees) when its unit turns, or when something else
    // turns the bar itself.
    auto facesCamera = [&] {
        return engine::Quaternion::Angle(barGo->transform()->rotation(), camGo->transform()->rotation());
    };
    unit->transform()->SetEulerAngles({0, 90, 0});
    Frames(1);
    EXPECT_NEAR(facesCamera(), 0.0f, 0.5f) << "after the unit turned";
    barGo->transform()->SetLocalRotation(engine::Quaternion::Euler(0, 30, 0));
    Frames(1);
    EXPECT_NEAR(facesCamera(), 0.0f, 0.5f) << "after the bar was turned";
    (void)b;
}

} // namespace
