/*
 * Exercises two kinds of object pool against one small template. The static, type-based pool files
 * components under a name and makes a copy from the registered template when nothing is left to
 * reuse. The other is an instance that fills itself up front, marks its copies with a PoolObject
 * and hides idle ones either by deactivating them under a container or through a canvas group.
 * Counters in a test component show whether an object was reused or newly made. The static pool
 * outlives a single test, so it is cleared before and after each one.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/template/ContentDir.h"
#include "engine/template/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "game/ui/ObjectPool.h"
#include "game/ui/ObjectPoolT.h"
#include "support/LogCapture.h"

using engine::GameObject;
using engine::SpriteRenderer;
using engine::TemplateRef;
using engine::Transform;

namespace {

// The counters are global because the components are created by the template loader, which leaves
// the test no chance to hand them anything. SetUp sets them back to zero.
int g_awakes = 0;
int g_enables = 0;

// Counts its creation and enable callbacks, to tell a reused object from a new one.
class Lifetime : public engine::Behaviour {
public:
    void Awake() override { ++g_awakes; }
    void OnEnable() override { ++g_enables; }
};

class PoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The type has to be registered before a template that names it is instantiated.
        engine::RegisterComponent<Lifetime>("PoolTestLifetime");
        g_awakes = g_enables = 0;
        content.Write("Prefabs/Spark", R"({"name": "Spark", "position": [0, 1, 0],
          "components": [{"type": "SpriteRenderer", "fields": {"sprite": "spark"}}, {"type": "PoolTestLifetime"}]})");
        Pool::Clear(true);
    }
    // The static pool is emptied while the world still exists, since the members are destroyed
    // after TearDown. The world is declared last and so goes before the content directory.
    void TearDown() override { Pool::Clear(true); }
    using Pool = Halden::ObjectPool<SpriteRenderer>;
    testing_content::ContentDir content;
    engine::World world;
};

} // namespace

TEST_F(PoolTest, NamedPoolsReuseObjectsAndMakeCopiesWhenEmpty) {
    // With no template and no filed object there is nothing to hand out, so the answer is null and
    // not an error.
    EXPECT_EQ(Pool::PopObject("spark"), nullptr) << "no template registered, nothing filed";
    Pool::AddObjectPrefab("spark", TemplateRef("Prefabs/Spark"));
    Pool::AddObjectPrefab("spark", TemplateRef("Prefabs/Other"));
    EXPECT_EQ(Pool::GetObjectPrefab("spark").path(), "Prefabs/Spark") << "the first registration stays";
    EXPECT_TRUE(Pool::GetObjectPrefab("none").empty());

    GameObject* holder = world.CreateGameObject("holder");
    // The holder is moved away from the origin to show which position is kept: the copy stays at
    // (0, 1, 0) relative to it and so stands at (5, 1, 0) in the world.
    holder->transform()->SetPosition({5, 0, 0});
    SpriteRenderer* first = Pool::PopObject("spark", holder->transform());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->sprite(), "spark");
    EXPECT_EQ(first->transform()->parent(), holder->transform());
    EXPECT_EQ(first->transform()->localPosition(), engine::Vector3(0, 1, 0)) << "local placement kept";
    EXPECT_EQ(g_awakes, 1);

    Pool::PushObject("spark", first);
    EXPECT_FALSE(first->gameObject()->activeSelf()) << "filed objects are deactivated";
    Pool::PushObject("spark", first);
    EXPECT_EQ(Pool::StackSize("spark"), 1u) << "an object is filed once however often it is pushed";

    SpriteRenderer* again = Pool::PopObject("spark");
    EXPECT_EQ(again, first) << "the filed object is reused";
    EXPECT_TRUE(again->gameObject()->activeSelf());
    EXPECT_EQ(g_awakes, 1) << "no new copy was made";
    // Enabled once when it was made and once when it was taken out again, while Awake ran a single
    // time.
    EXPECT_EQ(g_enables, 2);
    SpriteRenderer* second = Pool::PopObject("spark");
    EXPECT_NE(second, first) << "an empty stack makes a new copy";
}

TEST_F(PoolTest, DestroyedObjectsAreDroppedAndNewNamesGetAStack) {
    GameObject* loose = world.CreateGameObject("loose");
    auto* sprite = loose->AddComponent<SpriteRenderer>();
    Pool::PushObject("fresh", sprite);
    EXPECT_EQ(Pool::StackSize("fresh"), 1u) << "pushing under a new name creates its stack";
    // Pushing null is ignored, so the stack still holds one entry.
    Pool::PushObject("fresh", nullptr);
    EXPECT_EQ(Pool::StackSize("fresh"), 1u);
    // The object is destroyed while it is filed, so the stack is left with an entry that no longer
    // stands for anything. Popping has to discard it before it can report that there is nothing to
    // give.
    world.DestroyImmediate(loose);
    // The starting value is a fake address that is not null and is never followed. It shows that a
    // failed pop really writes null to its output.
    SpriteRenderer* item = reinterpret_cast<SpriteRenderer*>(1);
    EXPECT_FALSE(Pool::TryPopObject("fresh", item)) << "only destroyed objects and no template: none";
    EXPECT_EQ(item, nullptr);
    EXPECT_EQ(Pool::StackSize("fresh"), 0u);
}

TEST_F(PoolTest, ClearingKeepsObjectsAndThoroughClearingForgetsTemplates) {
    Pool::AddObjectPrefab("spark", TemplateRef("Prefabs/Spark"));
    SpriteRenderer* s = Pool::PopObject("spark");
    Pool::PushObject("spark", s);
    // Dropping the filed objects and forgetting the template are separate steps. Clearing by name,
    // even with the flag set, keeps the template, and only Clear(true) on the whole pool removes
    // it.
    Pool::ClearByName("spark", true);
    EXPECT_EQ(Pool::StackSize("spark"), 0u);
    EXPECT_TRUE(Pool::HasObjectPrefab("spark")) << "clearing one name keeps its registration";
    EXPECT_NE(Pool::PopObject("spark"), nullptr) << "and its template loads again";
    Pool::Clear();
    EXPECT_TRUE(Pool::HasObjectPrefab("spark"));
    Pool::Clear(true);
    EXPECT_FALSE(Pool::HasObjectPrefab("spark"));
    EXPECT_TRUE(s) << "cleared objects are not destroyed";
}

TEST_F(PoolTest, TemplatePoolHidesIdleCopiesUnderItsContainer) {
    Transform* container = ObjectPool::CreatePoolContainer(nullptr, "pool_container");
    ASSERT_NE(container, nullptr);
    EXPECT_FALSE(container->gameObject()->activeSelf());
    // Both copies are made right away under the inactive container. Awake waits until an object is
    // first active in the hierarchy, so the counter stays at 0.
    ObjectPool pool(TemplateRef("Prefabs/Spark"), 2, container, PoolBehaviour::GameObject);
    EXPECT_EQ(pool.poolObjects.size(), 2u);
    EXPECT_EQ(pool.idleCount(), 2);
    EXPECT_EQ(g_awakes, 0) << "idle copies inside an inactive container have not woken";

    GameObject* list = world.CreateGameObject("list");
    // Starts as true so that the false expected after the first call must have been written by
    // GetObject.
    bool instantiated = true;
    GameObject* a = pool.GetObject(list->transform(), instantiated);
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(instantiated);
    EXPECT_EQ(a->transform()->parent(), list->transform());
    EXPECT_TRUE(a->activeInHierarchy());
    EXPECT_FALSE(a->GetComponent<PoolObject>()->isInPool);
    pool.GetObject(list->transform(), instantiated);
    EXPECT_FALSE(instantiated);
    // The two prepared copies are already out, so this third request has to make a new one, and
    // the pool grows from 2 to 3.
    GameObject* c = pool.GetObject(list->transform(), instantiated);
    EXPECT_TRUE(instantiated) << "no idle copy left";
    EXPECT_EQ(pool.poolObjects.size(), 3u);

    // The call is static and is given just the object, so the pool is found through the PoolObject
    // marker on the copy.
    ObjectPool::ReturnObjectToPool(a);
    EXPECT_TRUE(a->GetComponent<PoolObject>()->isInPool);
    EXPECT_EQ(a->transform()->parent(), container);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(pool.GetObject(list->transform()), a) << "the returned copy is taken again";

    pool.ReturnAllObjectsToPool();
    EXPECT_EQ(pool.idleCount(), 3);
    // This copy is idle when it is destroyed behind the pool's back. The idle count must fall from
    // 3 to 2, or the pool could later hand out a dead object.
    world.DestroyImmediate(c);
    EXPECT_EQ(pool.idleCount(), 2) << "a copy destroyed from outside leaves the pool";
    pool.DestroyAllObjects();
    // The Ref can still be taken here because the copies are removed during the following step and
    // not inside DestroyAllObjects.
    engine::Ref<GameObject> aRef(a);
    world.Step(engine::World::kFixedStep);
    EXPECT_TRUE(pool.poolObjects.empty());
    EXPECT_FALSE(aRef) << "every copy is destroyed";
}

TEST_F(PoolTest, CanvasGroupPoolKeepsCopiesActiveButHidden) {
    GameObject* box = world.CreateGameObject("box");
    // The container is active this time, so hiding has to come from the canvas group: alpha 0, not
    // interactable and not blocking the pointer.
    ObjectPool pool(TemplateRef("Prefabs/Spark"), 1, box->transform(), PoolBehaviour::CanvasGroup);
    PoolObject* marker = pool.poolObjects.front().get();
    GameObject* copy = marker->gameObject();
    EXPECT_TRUE(copy->activeSelf());
    // What drawing and the pointer see of the idle copy: its own canvas group.
    ASSERT_NE(marker->canvasGroup.get(), nullptr);
    EXPECT_EQ(marker->canvasGroup.get(), copy->GetComponent<engine::CanvasGroup>());
    auto seen = engine::CanvasGroup::EffectOn(copy);
    EXPECT_EQ(seen.alpha, 0);
    EXPECT_FALSE(seen.interactable);
    EXPECT_FALSE(seen.blocksRaycasts);
    GameObject* shown = pool.GetObject(box->transform());
    EXPECT_EQ(shown, copy);
    seen = engine::CanvasGroup::EffectOn(copy);
    EXPECT_EQ(seen.alpha, 1);
    EXPECT_TRUE(seen.interactable);
    EXPECT_TRUE(seen.blocksRaycasts);
    ObjectPool::ReturnObjectToPool(copy);
    EXPECT_EQ(engine::CanvasGroup::EffectOn(copy).alpha, 0);
    // The copy has been hidden, shown and hidden again. A single group shows that the pool changes
    // the existing one and does not add another on every return.
    EXPECT_EQ(copy->GetComponents<engine::CanvasGroup>().size(), 1u) << "the copy's group is reused";
}

TEST_F(PoolTest, ReturningAnObjectNoPoolMadeIsLogged) {
    LogCapture log;
    GameObject* stray = world.CreateGameObject("Stray");
    ObjectPool::ReturnObjectToPool(stray);
    EXPECT_TRUE(log.Contains("[ObjectPool] ReturnToPool: The gameObject Stray does not belong to any pool."))
        << log.Text();
    EXPECT_TRUE(stray->activeSelf()) << "left alone";

    GameObject* orphan = nullptr;
    {
        // The pool starts empty and ends with this scope, while the copy it made lives on in the
        // world.
        ObjectPool shortLived(TemplateRef("Prefabs/Spark"), 0, nullptr);
        orphan = shortLived.GetObject();
    }
    ASSERT_NE(orphan, nullptr);
    // The marker's link is cleared when the pool is destroyed. Without that, returning the copy
    // would follow a pointer to a pool that no longer exists.
    EXPECT_EQ(orphan->GetComponent<PoolObject>()->pool, nullptr) << "a pool that went away is forgotten";
    ObjectPool::ReturnObjectToPool(orphan);
    // One message came from the stray object and one from the orphan, which is now treated like an
    // object no pool has made.
    EXPECT_EQ(log.Count("does not belong to any pool"), 2u);
}
