/*
 * Takes one RangeDrawer through two shapes, first a 90 degree sector with no inner radius, then a
 * closed ring between radii 1 and 2. Display builds the object held in drawer->go, and the
 * assertions read the renderers found on it. The second shape reuses the same component, so it
 * also shows that the sector's fill does not survive the change. Disable hides the object.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/battle/RangeDrawer.h"

TEST(RangeDrawer, AFanFromTheCentreOrARingBetweenTwoRadii) {
    engine::World world;
    auto* drawer = engine::GameObject::Create("Marker")->AddComponent<RangeDrawer>();
    drawer->maxRadius = 2;
    drawer->angle = 90;
    drawer->Display();
    ASSERT_TRUE(drawer->go);
    EXPECT_EQ(drawer->go->name(), "Range Mesh");
    EXPECT_NE(drawer->go->GetComponent<engine::SpriteRenderer>(), nullptr) << "minRadius 0 fills a fan";
    auto* rim = drawer->go->GetComponent<engine::LineRenderer>();
    ASSERT_NE(rim, nullptr);
    ASSERT_EQ(rim->positionCount(), RangeDrawer::kOutlinePoints);
    // 31 points over 90 degrees: the first on the forward axis, the last a quarter turn on, all at the rim.
    for (int i : {0, RangeDrawer::kOutlinePoints - 1}) {
        const engine::Vector3 p = rim->GetPosition(i);
        EXPECT_NEAR(std::hypot(p.x, p.y), 2.0f, 1e-4f);
    }
    // With the distance from the centre already held to 2, x = 2 leaves y at 0: the arc sweeps
    // from +y to +x.
    EXPECT_NEAR(rim->GetPosition(RangeDrawer::kOutlinePoints - 1).x, 2.0f, 1e-4f);
    EXPECT_FALSE(rim->loop()) << "a part circle stays open";

    drawer->minRadius = 1;
    drawer->angle = 360;
    drawer->Display(true);
    world.Step(engine::World::kFixedStep);
    ASSERT_TRUE(drawer->go);
    EXPECT_EQ(drawer->go->GetComponent<engine::SpriteRenderer>(), nullptr) << "a ring has no fill";
    EXPECT_TRUE(drawer->go->GetComponent<engine::LineRenderer>()->loop());
    engine::Transform* inner = drawer->go->transform()->Find("Inner");
    ASSERT_NE(inner, nullptr);
    ASSERT_NE(inner->gameObject()->GetComponent<engine::LineRenderer>(), nullptr);
    // Point 0 lies on the +y axis, so its y is the inner radius itself.
    EXPECT_NEAR(inner->gameObject()->GetComponent<engine::LineRenderer>()->GetPosition(0).y, 1.0f, 1e-4f);
    drawer->Disable();
    EXPECT_FALSE(drawer->go->activeSelf());
}
