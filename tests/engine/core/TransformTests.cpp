// The world position and rotation a transform keeps between reads follow every change above it.
#include <gtest/gtest.h>

#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace {
// root > mid > leaf.
struct Chain {
    // Declared first, since the objects below are created in it as the members initialise in
    // order.
    engine::World world;
    engine::GameObject* root = world.CreateGameObject("root");
    engine::GameObject* mid = world.CreateGameObject("mid");
    engine::GameObject* leaf = world.CreateGameObject("leaf");
    Chain() {
        // Passing false keeps the child's local values; true would keep its world pose and work
        // the local values out anew.
        mid->transform()->SetParent(root->transform(), false);
        leaf->transform()->SetParent(mid->transform(), false);
    }
};
} // namespace

TEST(TransformWorldCache, ReadsFollowEveryChangeAboveEvenAfterAChildWasReadInBetween) {
    Chain chain;
    auto [root, mid, leaf] = std::tuple(chain.root, chain.mid, chain.leaf);
    leaf->transform()->SetLocalPosition({1, 0, 0});
    // This read matters: it makes the leaf keep a world position that the changes below must
    // invalidate.
    EXPECT_EQ(leaf->transform()->position(), engine::Vector3(1, 0, 0));

    root->transform()->SetLocalPosition({10, 0, 0});
    EXPECT_EQ(leaf->transform()->position(), engine::Vector3(11, 0, 0));
    // The leaf was read again since the last move, so a second move has to reach it just as the
    // first did.
    root->transform()->SetLocalPosition({20, 0, 0});
    EXPECT_EQ(leaf->transform()->position(), engine::Vector3(21, 0, 0));

    root->transform()->SetLocalRotation(engine::Quaternion::Euler(0, 90, 0));
    engine::Vector3 turned = leaf->transform()->position();
    // A turn of 90 degrees about y takes +x to -z and +z to +x. The leaf's offset (1, 0, 0)
    // becomes (0, 0, -1), which puts it at (20, 0, -1) with its forward along +x.
    EXPECT_NEAR(turned.x, 20, 1e-5f);
    EXPECT_NEAR(turned.z, -1, 1e-5f);
    EXPECT_NEAR(leaf->transform()->forward().x, 1, 1e-5f);

    // Re-parenting and a new parent's scale reach the subtree too.
    leaf->transform()->SetParent(nullptr, true);
    // The leaf is detached by now, so moving its former root must leave it at x = 20.
    root->transform()->SetLocalPosition({0, 0, 0});
    EXPECT_NEAR(leaf->transform()->position().x, 20, 1e-5f);
    mid->transform()->SetLocalScale({2, 2, 2});
    leaf->transform()->SetParent(mid->transform(), false);
    // TransformPoint works the expected place out from the parent's side, so the check needs no
    // fixed numbers.
    EXPECT_NEAR(
        engine::Vector3::Distance(leaf->transform()->position(),
                                  mid->transform()->TransformPoint(leaf->transform()->localPosition())),
        0, 1e-5f);
}

TEST(TransformWorldCache, TheScaleFollowsEveryChangeUpTheChainAfterItWasRead) {
    Chain chain;
    auto [root, mid, leaf] = std::tuple(chain.root, chain.mid, chain.leaf);
    leaf->transform()->SetLocalScale({2, 1, 1});
    EXPECT_EQ(leaf->transform()->lossyScale(), engine::Vector3(2, 1, 1));
    root->transform()->SetLocalScale({3, 3, 3});
    // Scales multiply down the chain: x is 2 * 3 = 6, y and z are 1 * 3 = 3.
    EXPECT_EQ(leaf->transform()->lossyScale(), engine::Vector3(6, 3, 3));
    mid->transform()->SetLocalScale({1, 0.5f, 1});
    EXPECT_EQ(leaf->transform()->lossyScale(), engine::Vector3(6, 1.5f, 3));
    // The local scale (2, 1, 1) is kept, and with no parent it is also the world scale.
    leaf->transform()->SetParent(nullptr, false);
    EXPECT_EQ(leaf->transform()->lossyScale(), engine::Vector3(2, 1, 1)) << "off the chain";
    // The chain above scales by (3, 1.5, 3), so keeping (2, 1, 1) in the world means dividing by
    // it to get the new local scale.
    leaf->transform()->SetParent(mid->transform(), true);
    EXPECT_EQ(leaf->transform()->lossyScale(), engine::Vector3(2, 1, 1))
        << "kept in the world on re-parenting";
    root->transform()->SetLocalScale({1, 1, 1}); // the leaf's own scale is now (2/3, 2/3, 1/3)
    const engine::Vector3 s = leaf->transform()->lossyScale();
    EXPECT_NEAR(s.x, 2.0f / 3.0f, 1e-6f);
    // With the root back at 1 only the mid's 0.5 is left on y: 2/3 * 0.5 = 1/3.
    EXPECT_NEAR(s.y, 1.0f / 3.0f, 1e-6f);
    EXPECT_NEAR(s.z, 1.0f / 3.0f, 1e-6f);
}
