/*
 * Fires bullets from an emitter at units and at the wall, and checks where they land, on which
 * frame their end action runs and what happens when shooter or target is lost on the way. A test
 * starts a shot with CreateBall, steps frames until the end action has run and then reads what
 * that action recorded. A flight covers speed / 60 units per frame, which is the tolerance for
 * landing points. Finished or recalled bullets go back to a pool shared by prefab path, from which
 * later shots are served.
 */
#include <gtest/gtest.h>

#include <vector>

#include "BuildingTestFixture.h"
#include "game/battle/Bullet.h"
#include "game/battle/BulletEmitter.h"
#include "game/data/IDS.h"
#include "game/player/CPlayerPrefs.h"
#include "game/player/PrefKeys.h"
#include "game/ui/ObjectPoolT.h"

using namespace building_test;
using engine::Vector3;

namespace {

constexpr const char* kBullet = "Prefabs/TestBullet";

class ProjectileTest : public BuildingTest {
protected:
    void SetUp() override {
        BuildingTest::SetUp();
        // The prefab has to exist before the first shot, since the emitter knows it only by its
        // path.
        content.Write(kBullet, R"({"name": "TestBullet", "components": [{"type": "Bullet"}]})");
        shooter = MakeUnit(IDS::Infantry, false, {0, 0, 0}, 100, 10, 50, "shooter");
        emitter = std::make_unique<BulletEmitter>(kBullet, shooter);
    }
    void TearDown() override {
        // The emitter was built around a shooter from this world, so it goes before the base class
        // takes the world down.
        emitter.reset();
        BuildingTest::TearDown();
    }

    // Steps frames until the end action has run (or max frames); the frame count it took.
    int FramesUntil(const bool& done, int max = 600) {
        // Counts from 1, so the result is the number of frames stepped. The flag is a reference
        // that the end action sets during a frame, and -1 means it did not run in time.
        for (int i = 1; i <= max; ++i) {
            Frames(1);
            if (done)
                return i;
        }
        return -1;
    }

    SoldierBase* shooter = nullptr;
    std::unique_ptr<BulletEmitter> emitter;
};

TEST_F(ProjectileTest, AProjectileLandsOnItsTargetAndHitsOnTheSecondFrameFromArrival) {
    SoldierBase* target = MakeUnit(20001, true, {0, 0, 10}, 100, 10, 1, "target");
    bool hit = false;
    Vector3 landed{};
    int arrivedFrame = -1;
    int frame = 0;
    emitter->CreateBall(
        {0, 1, 0}, target, nullptr, 20,
        [&](Bullet* b) {
            hit = true;
            landed = b->transform()->position();
        },
        Vector3::one());
    ASSERT_EQ(emitter->bullets().size(), 1u);
    // Still usable after the hit, because the bullet is switched off and pooled instead of
    // destroyed.
    Bullet* b = emitter->bullets()[0];
    float highest = 0;
    while (!hit && frame < 600) {
        Frames(1);
        ++frame;
        highest = std::max(highest, b->transform()->position().y);
        // The bullet drops its position getter on arrival, which makes the empty getter the sign
        // for the arrival frame.
        if (arrivedFrame < 0 && !b->posGetter)
            arrivedFrame = frame;
    }
    ASSERT_TRUE(hit);
    // The two-frame timer ticks late in each frame, the arrival frame being its first.
    EXPECT_EQ(frame - arrivedFrame, 1) << "the hit lands on the second frame counted from arrival";
    // At speed 20 one frame covers 20 / 60, about 0.33 units, so the bullet may stop that far from
    // the point.
    EXPECT_LT((landed - target->AttackPos(shooter)).magnitude(), 20.0f / 60 + 1e-3f);
    EXPECT_GT(highest, 1.5f) << "the flight arcs above the straight line";
    EXPECT_TRUE(emitter->bullets().empty());
    EXPECT_FALSE(b->gameObject()->activeSelf()) << "back in the pool";
}

TEST_F(ProjectileTest, ATargetThatGoesInFlightIsStillReachedAtItsLastPoint) {
    SoldierBase* target = MakeUnit(20001, true, {0, 0, 12}, 100, 10, 1, "target");
    // Taken while the target still exists, as it cannot be asked after the Destroy below.
    const Vector3 aim = target->AttackPos(shooter);
    bool hit = false;
    Vector3 landed{};
    emitter->CreateBall(
        {0, 1, 0}, target, nullptr, 20,
        [&](Bullet* b) {
            hit = true;
            landed = b->transform()->position();
        },
        Vector3::one());
    Frames(5);
    engine::Destroy(target->gameObject());
    ASSERT_GE(FramesUntil(hit), 0);
    EXPECT_LT((landed - aim).magnitude(), 20.0f / 60 + 1e-3f);
}

TEST_F(ProjectileTest, AHitOnATargetThatDiedInFlightIsRefused) {
    SoldierBase* target = MakeUnit(20001, true, {0, 0, 12}, 100, 10, 1, "target");
    shooter->SetState(ERoleState::Attacking);
    // Stays -1 until the shot lands, which separates a refused hit, 0, from one that has not
    // arrived yet.
    int dealt = -1;
    engine::Ref<SoldierBase> aimed(target);
    emitter->CreateBall(
        {0, 1, 0}, target, nullptr, 20,
        [&](Bullet*) {
            Damage d;
            dealt = shooter->AttackForTarget(aimed.get(), d, false);
        },
        Vector3::one());
    Frames(3);
    // The target ends in mid-flight but its object stays, so the shot still arrives and the
    // refusal comes from AttackForTarget.
    target->SetState(ERoleState::End);
    bool landed = false;
    for (int i = 0; i < 600 && dealt < 0; ++i)
        Frames(1), landed = dealt >= 0;
    EXPECT_TRUE(landed);
    EXPECT_EQ(dealt, 0);
    EXPECT_FLOAT_EQ(target->battleData.hp, 100);
}

TEST_F(ProjectileTest, AShotWithNothingToFlyToEndsWhereItStarts) {
    SoldierBase* target = MakeUnit(20001, true, {0, 0, 12}, 100, 10, 1, "target");
    // Its shooter is gone, so the target's point can no longer be taken.
    engine::Destroy(shooter->gameObject());
    Frames(1);
    bool hit = false;
    // Starts at a point that differs from the expected one, so the comparison cannot pass without
    // the action having written it.
    Vector3 landed{1, 1, 1};
    emitter->CreateBall(
        {3, 1, 0}, target, nullptr, 20,
        [&](Bullet* b) {
            hit = true;
            landed = b->transform()->position();
        },
        Vector3::one());
    // With no flight to make, the shot arrives in its first frame, and the two-frame timer ends in
    // the second.
    EXPECT_EQ(FramesUntil(hit), 2);
    EXPECT_EQ(landed, Vector3(3, 1, 0));
}

TEST_F(ProjectileTest, ShotsAtTheWallLandOneUnitBehindItsAttackPoint) {
    CPlayerPrefs::SetInt(PrefKeys::WallArcherLv, 0);
    SoldierBase* enemy = MakeUnit(20001, true, {2, 0, 12}, 100, 10, 50, "enemy");
    WallBuilding* wall = MakeBuilding<WallBuilding>({0, 0, 0}, {12, 3, 2});
    wall->InitData(Data(IDS::wall, 1, 1000, 0, 1, 1), false, false);
    BulletEmitter enemyEmitter(kBullet, enemy);
    bool hit = false;
    Vector3 landed{};
    enemyEmitter.CreateBall(
        {2, 1, 12}, wall, nullptr, 30,
        [&](Bullet* b) {
            hit = true;
            landed = b->transform()->position();
        },
        Vector3::one());
    ASSERT_GE(FramesUntil(hit), 0);
    // The tolerance here is 30 / 60 = 0.5, less than the offset of 1, so a shot that stopped at
    // the attack point itself would fail.
    const Vector3 expected = wall->AttackPos(enemy) + Vector3(0, 0, 1);
    EXPECT_LT((landed - expected).magnitude(), 30.0f / 60 + 1e-3f);
}

TEST_F(ProjectileTest, TheShootersDeathTakesBackEveryShotWithoutHitting) {
    SoldierBase* target = MakeUnit(20001, true, {0, 0, 30}, 100, 10, 1, "target");
    int hits = 0;
    for (int i = 0; i < 3; ++i)
        emitter->CreateBall(
            {0, 1, 0}, target, nullptr, 10, [&](Bullet*) { ++hits; }, Vector3::one());
    Frames(2);
    // A copy, because the emitter's own list is emptied by the recall.
    const auto inFlight = emitter->bullets();
    ASSERT_EQ(inFlight.size(), 3u);
    emitter->AutoRecycleAllBullet();
    // Longer than the flight of about 30 units at speed 10, so a bullet still under way would have
    // hit by then.
    Seconds(5);
    EXPECT_EQ(hits, 0);
    EXPECT_TRUE(emitter->bullets().empty());
    EXPECT_EQ(Halden::ObjectPool<Bullet>::StackSize(kBullet), 3u);

    // The next shots reuse the pooled projectiles.
    emitter->CreateBall({0, 1, 0}, target, nullptr, 10, {}, Vector3::one());
    ASSERT_EQ(emitter->bullets().size(), 1u);
    // The pool hands out the most recent return first. Getting the first shot back means the
    // recall worked from the end of the list.
    EXPECT_EQ(emitter->bullets()[0], inFlight[0]) << "the last one returned is taken first";
}

TEST_F(ProjectileTest, TheChosenAxisPointsAlongTheFlight) {
    for (Bullet::Axis axis :
         {Bullet::Axis::X, Bullet::Axis::Nx, Bullet::Axis::Y, Bullet::Axis::Nz, Bullet::Axis::Z}) {
        Bullet* b = engine::GameObject::Create("b")->AddComponent<Bullet>();
        b->m_forwardAxis = axis;
        // The three parts differ in size and sign, so a bullet turned along the wrong axis cannot
        // match by symmetry.
        const Vector3 d = Vector3(1, 2, -3).normalized();
        b->SetForward(d);
        Vector3 local;
        switch (axis) {
        case Bullet::Axis::X:
            local = Vector3::right();
            break;
        case Bullet::Axis::Nx:
            local = Vector3::left();
            break;
        case Bullet::Axis::Y:
            local = Vector3::up();
            break;
        case Bullet::Axis::Ny:
            local = Vector3::down();
            break;
        case Bullet::Axis::Z:
            local = Vector3::forward();
            break;
        case Bullet::Axis::Nz:
            local = Vector3::back();
            break;
        }
        // Turning the chosen local axis by the bullet's rotation must give the flight direction
        // again.
        EXPECT_LT((b->transform()->rotation() * local - d).magnitude(), 1e-4f) << static_cast<int>(axis);
    }
}

} // namespace
