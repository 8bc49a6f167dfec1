/*
 * Checks ray and overlap queries against colliders whose hit points can be worked out by hand,
 * then checks the grid behind OverlapSphere against a plain loop over the colliders. Fixture tests
 * build objects in a World, query through the static Physics functions, and change transforms or
 * colliders between queries, mostly without a step, because queries must see such changes at once.
 * Layer names and physics settings are shared by the process, so they are reset after each fixture
 * test. The shape and layer tests at the end need no World.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

class RaycastTest : public ::testing::Test {
protected:
    // A test may rename layers or let queries hit triggers; without these resets the change would
    // carry over into the tests that run after it.
    void TearDown() override {
        LayerMask::ResetLayerNames();
        Physics::ResetSettings();
    }
    // The layer is set before the collider is added, so the collider starts out on its final
    // layer. The returned pointer is not the caller's to delete; the object belongs to the world.
    template <typename T> T* Make(const char* name, Vector3 pos, int layer = 0) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(pos);
        go->SetLayer(layer);
        return go->AddComponent<T>();
    }
    World world;
};

} // namespace

TEST_F(RaycastTest, NearestOfSeveralWithMaskAndDistanceLimit) {
    // Box and sphere have a default half size of 0.5, so the box at z 5 is hit at 4.5 and the
    // sphere at z 10 at 9.5. The one at z -5 is on the same line but behind the origin, where a
    // ray does not look.
    Make<SphereCollider>("far", {0, 0, 10});
    Make<BoxCollider>("near", {0, 0, 5}, 8);
    Make<SphereCollider>("behind", {0, 0, -5});
    Ray ray({0, 0, 0}, {0, 0, 1});

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.gameObject()->name(), "near");
    EXPECT_FLOAT_EQ(hit.distance, 4.5f);
    ExpectNear(hit.point, {0, 0, 4.5f});
    ExpectNear(hit.normal, {0, 0, -1});

    ASSERT_TRUE(Physics::Raycast(ray, hit, Physics::kInfinity, ~(1 << 8)));
    EXPECT_EQ(hit.gameObject()->name(), "far") << "the mask leaves out the near box's layer";
    EXPECT_FLOAT_EQ(hit.distance, 9.5f);

    EXPECT_FALSE(Physics::Raycast(ray, hit, 4.4f)) << "nothing within the distance limit";
    // The limit is inclusive: a surface at exactly 4.5 is still hit. The mask of 0 below holds no
    // layer, so it can hit nothing.
    EXPECT_TRUE(Physics::Raycast(ray, hit, 4.5f));
    EXPECT_FALSE(Physics::Raycast(ray, hit, Physics::kInfinity, 0));

    auto all = Physics::RaycastAll(ray);
    ASSERT_EQ(all.size(), 2u);
    // The near box was created after the far sphere, so this order comes from distance and not
    // from creation.
    EXPECT_EQ(all[0].gameObject()->name(), "near");
    EXPECT_EQ(all[1].gameObject()->name(), "far");
}

TEST_F(RaycastTest, IgnoreRaycastLayerAndTriggersAreSkippedUnlessAsked) {
    // Layer 2 is "Ignore Raycast", which the default mask leaves out. The first query therefore
    // passes both this sphere and the trigger and reaches the solid one.
    Make<SphereCollider>("hidden", {0, 0, 3}, 2);
    auto* trigger = Make<SphereCollider>("trigger", {0, 0, 6});
    trigger->SetIsTrigger(true);
    Make<SphereCollider>("solid", {0, 0, 9});
    Ray ray({0, 0, 0}, {0, 0, 1});

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.gameObject()->name(), "solid");
    ASSERT_TRUE(
        Physics::Raycast(ray, hit, Physics::kInfinity, Physics::AllLayers, QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.gameObject()->name(), "hidden");
    // The global setting changes only how triggers are treated: the default mask still hides the
    // sphere at z 3, so the trigger at z 6 is the nearest. An explicit Ignore in the last query
    // overrides the setting.
    Physics::SetQueriesHitTriggers(true);
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.gameObject()->name(), "trigger");
    ASSERT_TRUE(Physics::Raycast(ray, hit, Physics::kInfinity, Physics::DefaultRaycastLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.gameObject()->name(), "solid");
}

TEST_F(RaycastTest, RotatedAndScaledBoxUsesItsWorldVolume) {
    auto* box = Make<BoxCollider>("box", {5, 0, 0});
    box->SetSize({2, 2, 2});
    box->SetCenter({0.5f, 0, 0});
    box->transform()->SetLocalScale({2, 1, 1});
    box->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    // Local +x (centre offset and the scaled axis) now points along world -z: the centre is at z -1, the
    // box spans z -3..1 and x 4..6.
    RaycastHit hit;
    // The near face is at z 1, so the distance is 10 - 1 = 9. Had the centre offset turned the
    // other way, the box would span z -1..3 and the distance would be 7.
    ASSERT_TRUE(Physics::Raycast(Ray({5, 0, 10}, {0, 0, -1}), hit));
    EXPECT_NEAR(hit.distance, 9.0f, 1e-4f);
    ExpectNear(hit.normal, {0, 0, 1});
    EXPECT_FALSE(Physics::Raycast(Ray({6.2f, 0, 10}, {0, 0, -1}), hit)) << "beyond the unscaled half width";
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, -2.5f}, {1, 0, 0}), hit));
    EXPECT_NEAR(hit.point.x, 4.0f, 1e-4f);
    ExpectNear(hit.normal, {-1, 0, 0});
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, -3.5f}, {1, 0, 0}), hit)) << "past the scaled end";

    // A parent's scale reaches the child's collider too.
    GameObject* parent = GameObject::Create("parent");
    parent->transform()->SetLocalScale({3, 3, 3});
    parent->transform()->SetPosition({0, 0, 20});
    auto* child = Make<BoxCollider>("child", {0, 0, 20});
    child->transform()->SetParent(parent->transform(), false);
    // SetParent with false keeps the local values, so the old position would now count as an
    // offset from the parent. Zeroing it puts the child at the parent's place; its half size is
    // 0.5 * 3 = 1.5, and the ray from y 10 travels 8.5.
    child->transform()->SetLocalPosition({});
    ASSERT_TRUE(Physics::Raycast(Ray({0, 10, 20}, {0, -1, 0}), hit));
    EXPECT_EQ(hit.collider, child);
    EXPECT_NEAR(hit.distance, 8.5f, 1e-4f);
}

TEST_F(RaycastTest, CapsuleEndsAreRounded) {
    struct Case {
        const char* what;
        Ray ray;
        bool hits;
        float distance;
    };
    auto* upright = Make<CapsuleCollider>("upright", {0, 0, 0});
    upright->SetRadius(0.5f);
    upright->SetHeight(3.0f); // segment from y -1 to 1
    // The top is at 1 + 0.5 = 1.5. The corner ray passes 0.45 above and 0.45 beside the segment's
    // end, about 0.64 away and so outside the radius of 0.5. At y 1.3 the cap is sqrt(0.25 - 0.09)
    // = 0.4 wide to each side, which gives 4.6. A ray that starts inside a collider does not hit
    // it.
    const Case cases[] = {
        {"down the axis onto the top cap", Ray({0, 10, 0}, {0, -1, 0}), true, 8.5f},
        {"side of the body", Ray({-5, 0.9f, 0}, {1, 0, 0}), true, 4.5f},
        {"corner of the box around it is empty", Ray({-5, 1.45f, 0.45f}, {1, 0, 0}), false, 0},
        {"on the cap's curve", Ray({-5, 1.3f, 0}, {1, 0, 0}), true, 5.0f - std::sqrt(0.25f - 0.09f)},
        {"just past the top", Ray({-5, 1.51f, 0}, {1, 0, 0}), false, 0},
        {"starting inside", Ray({0, 0, 0}, {1, 0, 0}), false, 0},
    };
    for (const auto& c : cases) {
        RaycastHit hit;
        bool got = Physics::Raycast(c.ray, hit);
        EXPECT_EQ(got, c.hits) << c.what;
        // The distance means something only after a hit; a wrong hit or miss is already reported
        // by the line above.
        if (got && c.hits) {
            EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.what;
        }
    }

    auto* lying = Make<CapsuleCollider>("lying", {0, 0, 10});
    // Direction 0 lays the capsule along x. With height 4 it spans x -2..2, so the ray from x 10
    // travels 8, and its straight part ends at 2 - 0.5 = 1.5.
    lying->SetDirection(0);
    lying->SetRadius(0.5f);
    lying->SetHeight(4.0f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({10, 0, 10}, {-1, 0, 0}), hit));
    EXPECT_NEAR(hit.distance, 8.0f, 1e-4f);
    ExpectNear(hit.normal, {1, 0, 0});
    EXPECT_TRUE(Physics::Raycast(Ray({1.4f, 5, 10}, {0, -1, 0}), hit)) << "the lying body reaches x 1.5";
}

TEST_F(RaycastTest, QueriesSeeMovesAndEnableChangesAtOnce) {
    auto* s = Make<SphereCollider>("s", {0, 0, 5});
    Ray ray({0, 0, 0}, {0, 0, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    s->transform()->SetPosition({3, 0, 5});
    EXPECT_FALSE(Physics::Raycast(ray, hit)) << "moved in the same frame";
    s->transform()->SetPosition({0, 0, 7});
    // Position and radius both change before one query: 7 - 2 = 5. A query using either old value
    // would give another distance.
    s->SetRadius(2);
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_FLOAT_EQ(hit.distance, 5.0f);
    s->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast(ray, hit));
    s->SetEnabled(true);
    s->gameObject()->SetActive(false);
    EXPECT_FALSE(Physics::Raycast(ray, hit)) << "inactive object";
    s->gameObject()->SetActive(true);
    EXPECT_TRUE(Physics::Raycast(ray, hit));
    world.Destroy(s->gameObject());
    // Destruction is carried out by the step, and s must not be used after it.
    world.Step(World::kFixedStep);
    EXPECT_FALSE(Physics::Raycast(ray, hit));
}

TEST_F(RaycastTest, QueriesSeeAMoveOrAScaleUpTheChainAndAReparenting) {
    // The volume kept for a collider must follow whatever places it: a parent's move and scale, a
    // grandparent's turn, and being put under another parent.
    GameObject* top = world.CreateGameObject("top");
    GameObject* mid = world.CreateGameObject("mid");
    mid->transform()->SetParent(top->transform(), false);
    auto* s = Make<SphereCollider>("s", {0, 0, 5});
    // Passing true keeps the world position. Both parents are still at the origin unscaled, so the
    // local position is (0, 0, 5) too, and the distances below build on that.
    s->transform()->SetParent(mid->transform(), true);
    Ray ray({0, 0, 0}, {0, 0, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    mid->transform()->SetLocalPosition({0, 0, 2});
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_NEAR(hit.distance, 6.5f, 1e-4f) << "the parent moved";
    // The parent's scale stretches the offset as well as the sphere: 2 + 5 * 2 = 12 for the centre
    // and 0.5 * 2 = 1 for the radius.
    mid->transform()->SetLocalScale({2, 2, 2});
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_NEAR(hit.distance, 11.0f, 1e-4f) << "the parent grew: centre at 12, radius 1";
    top->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    EXPECT_FALSE(Physics::Raycast(ray, hit)) << "the top turned it off the ray";
    GameObject* other = world.CreateGameObject("other");
    other->transform()->SetPosition({0, 0, 20});
    // The local offset of 5 is kept and the scale of the old parent is gone, so the centre is at
    // 25 and the radius is 0.5 again.
    s->transform()->SetParent(other->transform(), false);
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_NEAR(hit.distance, 24.5f, 1e-4f) << "under a new parent";
}

TEST_F(RaycastTest, OverlapSphereMatchesBruteForceAcrossTheGrid) {
    // Spread many small colliders and one large ground over several grid cells, then compare the grid's
    // answers with a direct test of every collider.
    std::vector<Collider*> all;
    uint32_t state = 12345;
    // A fixed seed makes a failing query repeatable. The state wraps around at 32 bits by design;
    // its upper 24 bits, divided by 2^24, give a fraction from 0 up to but not including 1, and 24
    // bits fit a float exactly.
    auto rnd = [&](float lo, float hi) {
        state = state * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < 300; ++i) {
        Vector3 p{rnd(-30, 30), rnd(-1, 1), rnd(-30, 30)};
        if (i % 3 == 0) {
            auto* b = Make<BoxCollider>("box", p);
            b->SetSize({rnd(0.2f, 3), 1, rnd(0.2f, 3)});
            b->transform()->SetRotation(Quaternion::Euler(0, rnd(0, 360), 0));
            all.push_back(b);
        } else if (i % 3 == 1) {
            auto* s = Make<SphereCollider>("sphere", p);
            s->SetRadius(rnd(0.1f, 1.5f));
            all.push_back(s);
        } else {
            auto* c = Make<CapsuleCollider>("capsule", p);
            // The capsules get i = 2, 5, 8 and so on, which alternate between even and odd, so
            // half of them lie along z and half along x.
            c->SetDirection(i % 2 ? 0 : 2);
            all.push_back(c);
        }
    }
    auto* ground = Make<BoxCollider>("ground", {0, -1, 0});
    ground->SetSize({80, 0.1f, 80});
    all.push_back(ground);

    auto compare = [&](int round) {
        for (int q = 0; q < 40; ++q) {
            // Centres range to 70, well past the ground's edge at 40, so queries also land where
            // there are no colliders.
            Vector3 c{rnd(-70, 70), 0, rnd(-70, 70)};
            float r = rnd(0.5f, 6);
            auto got = Physics::OverlapSphere(c, r);
            std::vector<Collider*> expected;
            for (Collider* col : all)
                if (ShapeOverlapsSphere(col->WorldShape(), c, r))
                    expected.push_back(col);
            // Neither list promises an order, so both are sorted. Comparing whole lists also
            // catches a collider returned twice, which a large one spanning several cells could
            // cause.
            std::sort(got.begin(), got.end());
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(got, expected) << "round " << round << ", query " << q;
        }
    };
    compare(0);
    // The grid is kept while colliders move: nudge every one (a walker's step, sometimes across cells),
    // remove some and add others (a removal renumbers the last collider), and ask again; every other
    // round sends some outside the area the grid covered, which builds it again.
    for (int round = 1; round <= 8; ++round) {
        const bool far = round % 2 == 0;
        if (!far)
            for (int k = 0; k < 5; ++k) {
                // Truncating the float gives an index from 0 to size - 1, which is in range for
                // the list.
                const size_t victim = static_cast<size_t>(rnd(0, static_cast<float>(all.size() - 1)));
                world.DestroyImmediate(all[victim]->gameObject());
                // The collider is destroyed at once, so its pointer has to leave the list before
                // compare() walks it.
                all.erase(all.begin() + static_cast<std::ptrdiff_t>(victim));
                auto* s = Make<SphereCollider>("late", {rnd(-30, 30), 0, rnd(-30, 30)});
                s->SetRadius(rnd(0.1f, 1.5f));
                all.push_back(s);
            }
        for (Collider* c : all) {
            if (c == ground)
                continue;
            Transform* t = c->transform();
            Vector3 p = t->position();
            // In a far round about one collider in ten jumps to a random place up to 65 from the
            // middle; the others take a small step of at most 0.2 along each axis.
            if (far && rnd(0, 1) < 0.1f)
                p = {rnd(-65, 65), p.y, rnd(-65, 65)};
            else
                p += Vector3(rnd(-0.2f, 0.2f), 0, rnd(-0.2f, 0.2f));
            t->SetPosition(p);
        }
        compare(round);
    }
}

TEST(ShapeTest, OverlapsBetweenShapeKinds) {
    struct Case {
        const char* what;
        Shape s, t;
        bool overlap;
    };
    // Half sizes are 1, so a box turned by 45 degrees reaches sqrt(2), about 1.41, along x.
    // Together with the other box that makes 2.41: centres 2.3 apart overlap, 2.5 apart do not.
    Quaternion turn45 = Quaternion::Euler(0, 45, 0);
    // The upright capsules reach down to 1.4 - 0.5 = 0.9 and 1.6 - 0.5 = 1.1, on either side of
    // the box top at 1. The one past the corner is sqrt(0.09 + 0.09), about 0.42, away with a
    // radius of 0.4. The crossing pair is 0.5 apart with radii adding up to 0.6. The small sphere
    // touches no face, yet being inside counts as overlap.
    const Case cases[] = {
        {"boxes apart", Shape::Box({0, 0, 0}, {}, {1, 1, 1}), Shape::Box({2.1f, 0, 0}, {}, {1, 1, 1}), false},
        {"turned box reaches with its corner", Shape::Box({0, 0, 0}, {}, {1, 1, 1}),
         Shape::Box({2.3f, 0, 0}, turn45, {1, 1, 1}), true},
        {"turned box corner falls short", Shape::Box({0, 0, 0}, {}, {1, 1, 1}),
         Shape::Box({2.5f, 0, 0}, turn45, {1, 1, 1}), false},
        {"capsule end near a box", Shape::Capsule({0, 1.4f, 0}, {0, 5, 0}, 0.5f),
         Shape::Box({0, 0, 0}, {}, {1, 1, 1}), true},
        {"capsule end above a box", Shape::Capsule({0, 1.6f, 0}, {0, 5, 0}, 0.5f),
         Shape::Box({0, 0, 0}, {}, {1, 1, 1}), false},
        {"capsule past a box corner", Shape::Capsule({1.3f, -5, 1.3f}, {1.3f, 5, 1.3f}, 0.4f),
         Shape::Box({0, 0, 0}, {}, {1, 1, 1}), false},
        {"crossing capsules", Shape::Capsule({-2, 0, 0}, {2, 0, 0}, 0.3f),
         Shape::Capsule({0, -2, 0.5f}, {0, 2, 0.5f}, 0.3f), true},
        {"parallel capsules apart", Shape::Capsule({0, 0, 0}, {0, 3, 0}, 0.5f),
         Shape::Capsule({1.1f, 1, 0}, {1.1f, 4, 0}, 0.5f), false},
        {"sphere in a box", Shape::Sphere({0.2f, 0, 0}, 0.1f), Shape::Box({0, 0, 0}, {}, {1, 1, 1}), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShapesOverlap(c.s, c.t), c.overlap) << c.what;
        // The answer may not depend on which kind of shape comes first.
        EXPECT_EQ(ShapesOverlap(c.t, c.s), c.overlap) << c.what << " (swapped)";
    }
}

TEST(LayerMaskTest, NamesAndMasks) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    EXPECT_EQ(LayerMask::NameToLayer("Plane"), -1);
    EXPECT_EQ(LayerMask::NameToLayer(""), -1) << "unnamed layers are not found by the empty name";
    LayerMask::SetLayerName(9, "Plane");
    LayerMask::SetLayerName(10, "SoldierPos");
    EXPECT_EQ(LayerMask::NameToLayer("Plane"), 9);
    EXPECT_EQ(LayerMask::LayerToName(10), "SoldierPos");
    EXPECT_EQ(LayerMask::LayerToName(40), "");
    // A name that belongs to no layer adds no bit, so the mask is 512 + 1024 = 1536.
    EXPECT_EQ(LayerMask::GetMask("Plane", "SoldierPos", "Nope"), (1 << 9) | (1 << 10));
    EXPECT_EQ(LayerMask::GetMask({"Water"}), 1 << 4);
    // A mask is an int with one bit per layer, so 32 is out of range. Setting a name there throws,
    // while asking for the name of layer 40 above just gives an empty string.
    EXPECT_THROW(LayerMask::SetLayerName(32, "x"), std::out_of_range);
    // This test has no fixture to clean up after it, so it restores the shared names itself.
    LayerMask::ResetLayerNames();
    EXPECT_EQ(LayerMask::NameToLayer("Plane"), -1);
}
