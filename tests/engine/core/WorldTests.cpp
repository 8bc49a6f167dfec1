/*
 * Checks the order and timing of what a World does to the objects in it: callbacks, activation,
 * deferred destruction, component queries, parenting, scene loading, and which world is current.
 * Most tests attach Recorder behaviours, which append to one global list, then step the world by
 * hand and compare the list with the exact sequence expected. Awake and OnEnable arrive during the
 * call that creates or activates, while Start and the updates need a step, so tests often clear
 * the list in between. The last few cover the clock, the random generator and worlds that end in
 * different orders.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// A global, so it is still there for the callbacks a fixture's world delivers while it is torn
// down after the test body. Those leftovers are why SetUp clears it.
std::vector<std::string> g_calls;

// Records every callback with its object's name.
class Recorder : public Behaviour {
public:
    void Awake() override { g_calls.push_back(name() + ".Awake"); }
    void OnEnable() override { g_calls.push_back(name() + ".OnEnable"); }
    void Start() override { g_calls.push_back(name() + ".Start"); }
    void Update() override { g_calls.push_back(name() + ".Update"); }
    void LateUpdate() override { g_calls.push_back(name() + ".LateUpdate"); }
    void OnDisable() override { g_calls.push_back(name() + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(name() + ".OnDestroy"); }
};

// Has no behaviour of its own; the component queries look for it.
class Marker : public Behaviour {};

// Updates on its own when told to, else leaves Update to the base (which takes it off the update list).
class MaybeUpdates : public Behaviour {
public:
    // Set it before the first step: a single pass through the base version takes the behaviour off
    // the list.
    bool own = false;
    int updates = 0, lateUpdates = 0;
    void Update() override {
        if (own)
            ++updates;
        else
            Behaviour::Update();
    }
    void LateUpdate() override {
        if (own)
            ++lateUpdates;
        else
            Behaviour::LateUpdate();
    }
};

// Creates an object with a recorder during its own Update.
class Spawner : public Behaviour {
public:
    void Update() override {
        // Without this check every frame would add another object.
        if (!spawned) {
            spawned = true;
            GameObject::Create("late")->AddComponent<Recorder>();
        }
    }
    bool spawned = false;
};

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    World world;
};

} // namespace

TEST_F(WorldTest, CallbacksRunInFrameOrder) {
    GameObject::Create("a")->AddComponent<Recorder>();
    // Both have run inside AddComponent, with no step taken. Start waits for the next frame and
    // comes just before the first Update.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    g_calls.clear();
    world.Step(World::kFixedStep);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate"}));
    g_calls.clear();
    world.Step(World::kFixedStep);
    // Start is not repeated on the second frame.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Update", "a.LateUpdate"}));
}

// A behaviour that leaves Update to the base is dropped from the list; one made later in the memory it
// left (the allocator hands freed blocks out again) must keep its own updates.
TEST_F(WorldTest, ABehaviourMadeWhereADroppedOneWasKeepsItsUpdates) {
    // Whether a freed block is handed out again is up to the allocator, so several rounds give it
    // more chances.
    for (int round = 0; round < 4; ++round) {
        GameObject* quiet = GameObject::Create("quiet");
        quiet->AddComponent<MaybeUpdates>();
        world.Step(World::kFixedStep); // reaches the base updates and is dropped
        Destroy(quiet);
        // Destruction is deferred, so this step is what frees the quiet behaviour before the busy
        // one is made.
        world.Step(World::kFixedStep);
        auto* busy = GameObject::Create("busy")->AddComponent<MaybeUpdates>();
        busy->own = true;
        for (int i = 0; i < 3; ++i)
            world.Step(World::kFixedStep);
        EXPECT_EQ(busy->updates, 3) << "round " << round;
        EXPECT_EQ(busy->lateUpdates, 3) << "round " << round;
        Destroy(busy->gameObject());
        world.Step(World::kFixedStep);
    }
}

TEST_F(WorldTest, ObjectCreatedDuringUpdateStartsNextFrame) {
    GameObject::Create("spawner")->AddComponent<Spawner>();
    world.Step(World::kFixedStep);
    // Awake and OnEnable run in the middle of the spawner's Update. Start, Update and even this
    // frame's LateUpdate are held back until the next step.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
    g_calls.clear();
    world.Step(World::kFixedStep);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"late.Start", "late.Update", "late.LateUpdate"}));
}

// Behaviours waiting to start are looked at only when something may have made one ready; each way of
// making one ready must still start it on the next frame, however long it waited.
TEST_F(WorldTest, AWaitingBehaviourStartsOnTheFrameAfterItIsMadeReady) {
    // Each case is split in two so that idle frames can pass between making the recorder wait and
    // making it ready.
    const struct {
        const char* name;
        std::function<Recorder*(GameObject* holder)> wait; // leaves a recorder that cannot start yet
        std::function<void(Recorder*, GameObject* holder)> ready;
    } cases[] = {
        {"enabled",
         [](GameObject* go) {
             auto* r = go->AddComponent<Recorder>();
             // Disabled after Awake and OnEnable have run but before any step, so only Start is
             // outstanding.
             r->SetEnabled(false);
             return r;
         },
         [](Recorder* r, GameObject*) { r->SetEnabled(true); }},
        {"its object activated",
         [](GameObject* go) {
             // Deactivated before the component is added, so even Awake has to wait.
             go->SetActive(false);
             return go->AddComponent<Recorder>();
         },
         [](Recorder*, GameObject* go) { go->SetActive(true); }},
        {"moved under an active parent",
         [](GameObject* go) {
             GameObject* off = GameObject::Create("off");
             off->SetActive(false);
             // The object itself stays active and is held back only by its parent; moving it out
             // to the top level is what makes it ready.
             go->transform()->SetParent(off->transform());
             return go->AddComponent<Recorder>();
         },
         [](Recorder*, GameObject* go) { go->transform()->SetParent(nullptr); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* holder = GameObject::Create("w");
        Recorder* r = c.wait(holder);
        // Lets several frames pass with nothing ready, so that the recorder is no longer new when
        // it becomes ready.
        for (int i = 0; i < 5; ++i)
            world.Step(World::kFixedStep);
        // Drops any Awake and OnEnable from the waiting stage, so what follows was caused by ready
        // and the one step.
        g_calls.clear();
        c.ready(r, holder);
        world.Step(World::kFixedStep);
        ASSERT_FALSE(g_calls.empty());
        // Exactly one: a recorder queued twice would also be wrong.
        EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "w.Start"), 1);
        Destroy(holder);
        world.Step(World::kFixedStep);
    }
}

TEST_F(WorldTest, InactiveObjectDefersAwakeUntilActivated) {
    GameObject* go = GameObject::Create("a");
    go->SetActive(false);
    go->AddComponent<Recorder>();
    world.Step(World::kFixedStep);
    // A whole frame brings no callback at all, not even Awake, while the object is inactive.
    EXPECT_TRUE(g_calls.empty());
    go->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    g_calls.clear();
    go->SetActive(false);
    // OnDisable is delivered although no step came between, so Start has never run.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.OnDisable"}));
}

TEST_F(WorldTest, DeactivatingParentDisablesActiveChildrenOnly) {
    GameObject* parent = GameObject::Create("p");
    GameObject* child = GameObject::Create("c");
    GameObject* hidden = GameObject::Create("h");
    child->transform()->SetParent(parent->transform());
    hidden->transform()->SetParent(parent->transform());
    // Inactive in its own right before its recorder is added, so that recorder was never enabled
    // and has no OnDisable to receive.
    hidden->SetActive(false);
    child->AddComponent<Recorder>();
    hidden->AddComponent<Recorder>();
    g_calls.clear();
    parent->SetActive(false);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.OnDisable"}));
    // The child's own flag is untouched; it is inactive only through its parent.
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
}

TEST_F(WorldTest, DestroyIsDeferredToEndOfFrameAndRefReadsNull) {
    GameObject* go = GameObject::Create("a");
    auto* rec = go->AddComponent<Recorder>();
    Ref<GameObject> ref(go);
    Ref<Recorder> recRef(rec);
    g_calls.clear();
    // Marks the object: lookups stop finding it at once, while references stay good until the step
    // completes.
    world.Destroy(go);
    EXPECT_TRUE(ref) << "still there until the end of the frame";
    EXPECT_EQ(GameObject::Find("a"), nullptr) << "but no longer found";
    world.Step(World::kFixedStep);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(recRef == nullptr);
    // The recorder had not started before it was marked, and the list shows that a marked object
    // gets neither Start nor updates in its last frame.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.OnDisable", "a.OnDestroy"}));
}

TEST_F(WorldTest, RefStaysNullWhenSlotIsReused) {
    GameObject* first = GameObject::Create("first");
    Ref<GameObject> old(first);
    world.DestroyImmediate(first);
    // May take over the slot the first object left. The old reference must read as null then, not
    // as this new object.
    GameObject* second = GameObject::Create("second");
    EXPECT_FALSE(old);
    EXPECT_EQ(Ref<GameObject>(second)->name(), "second");
}

TEST_F(WorldTest, DelayedDestroyWaitsForGameTime) {
    GameObject* go = GameObject::Create("a");
    Ref<GameObject> ref(go);
    world.Destroy(go, 0.5f);
    // 0.45 seconds is short of the 0.5 second delay; the next 0.1 brings it to 0.55.
    world.RunFor(0.45);
    EXPECT_TRUE(ref);
    world.RunFor(0.1);
    EXPECT_FALSE(ref);
}

TEST_F(WorldTest, DestroyingParentRemovesChildren) {
    GameObject* parent = GameObject::Create("p");
    GameObject* child = GameObject::Create("c");
    child->transform()->SetParent(parent->transform());
    child->AddComponent<Recorder>();
    Ref<GameObject> childRef(child);
    // Only the parent is named; its child must go in the same step.
    world.Destroy(parent);
    world.Step(World::kFixedStep);
    EXPECT_FALSE(childRef);
}

TEST_F(WorldTest, ComponentQueries) {
    GameObject* root = GameObject::Create("root");
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    a->transform()->SetParent(root->transform());
    b->transform()->SetParent(a->transform());
    // Added to the deeper object first, so a result of a before b shows that queries follow the
    // hierarchy and not the order of creation.
    auto* mb = b->AddComponent<Marker>();
    auto* ma = a->AddComponent<Marker>();
    EXPECT_EQ(root->GetComponent<Marker>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), ma);
    EXPECT_EQ(root->GetComponentsInChildren<Marker>(), (std::vector<Marker*>{ma, mb}));
    // The search upwards begins with the component's own object.
    EXPECT_EQ(mb->GetComponentInParent<Marker>(), mb);
    // Takes b out of the results as well, since it sits below a. Passing true to a query includes
    // inactive objects.
    a->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(true), ma);
    EXPECT_EQ(GameObject::Find("root/a/b"), nullptr) << "inactive objects are not found";
    a->SetActive(true);
    EXPECT_EQ(GameObject::Find("root/a/b"), b);
    EXPECT_EQ(GameObject::Find("b"), b);
}

TEST_F(WorldTest, TransformHierarchyKeepsWorldPose) {
    GameObject* parent = GameObject::Create("p");
    GameObject* child = GameObject::Create("c");
    parent->transform()->SetPosition({10, 0, 0});
    parent->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    child->transform()->SetPosition({10, 0, 5});
    // Without a second argument the world pose is kept and the local one is worked out: the world
    // offset (0, 0, 5) turns into (-5, 0, 0) under a parent rotated by 90 degrees.
    child->transform()->SetParent(parent->transform());
    Vector3 p = child->transform()->position();
    EXPECT_NEAR(p.x, 10, 1e-4);
    EXPECT_NEAR(p.z, 5, 1e-4);
    Vector3 local = child->transform()->localPosition();
    EXPECT_NEAR(local.x, -5, 1e-4) << "rotated 90 degrees about y, +z in the world is -x locally";
    GameObject* second = GameObject::Create("s");
    second->transform()->SetParent(parent->transform());
    // It was added after the child, so putting it first moves the child from index 0 to 1.
    second->transform()->SetAsFirstSibling();
    EXPECT_EQ(parent->transform()->GetChild(0), second->transform());
    EXPECT_EQ(child->transform()->GetSiblingIndex(), 1);
}

TEST_F(WorldTest, SingleSceneLoadKeepsSurvivors) {
    world.SetSceneBuilder([](Scene& scene, const std::string& path) {
        // Returning false makes the load fail, and LoadScene then gives null.
        if (path == "Missing")
            return false;
        // Created in the scene being built, whichever scene is active at the time.
        World::Current()->CreateGameObject("in-" + path, &scene);
        return true;
    });
    Scene* first = world.LoadScene("One");
    ASSERT_NE(first, nullptr);
    GameObject* keeper = GameObject::Create("keeper");
    // Takes the keeper out of the fate of the scene it was created in, so the single load of Two
    // does not remove it.
    world.DontDestroyOnLoad(keeper);
    Ref<GameObject> inOne(GameObject::Find("in-One"));
    ASSERT_TRUE(inOne);
    EXPECT_EQ(world.LoadScene("Missing"), nullptr);
    EXPECT_TRUE(inOne) << "a failed load leaves the loaded scenes alone";
    world.LoadScene("Two");
    // The old scene's objects are checked after a step, by which time they are gone.
    world.Step(World::kFixedStep);
    EXPECT_FALSE(inOne);
    EXPECT_NE(GameObject::Find("keeper"), nullptr);
    EXPECT_NE(GameObject::Find("in-Two"), nullptr);
    EXPECT_EQ(world.activeScene()->name(), "Two");
}

TEST_F(WorldTest, AwakeBatchDefersCreationCallbacks) {
    world.BeginAwakeBatch();
    GameObject* a = GameObject::Create("a");
    a->AddComponent<Recorder>();
    // Outside a batch both callbacks would already have run inside AddComponent.
    EXPECT_TRUE(g_calls.empty());
    world.EndAwakeBatch();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
}

TEST_F(WorldTest, WorldTeardownDeliversDestroyCallbacks) {
    {
        // The newest world becomes the current one, so the object created next goes into it and
        // not into the fixture's world.
        World inner;
        GameObject::Create("x")->AddComponent<Recorder>();
        g_calls.clear();
    }
    // No step is needed: ending the world delivers both callbacks itself, and the fixture's world
    // is current again afterwards.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"x.OnDisable", "x.OnDestroy"}));
    EXPECT_EQ(World::Current(), &world);
}

TEST(TimeTest, ScaledAndUnscaledDelta) {
    World world;
    Time::SetTimeScale(0.5f);
    world.Step(0.1f);
    // 0.1 seconds at half speed is 0.05 of game time; the unscaled delta keeps the full 0.1.
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f);
    Time::SetTimeScale(0);
    world.Step(0.1f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0);
    // At scale 0 the second step adds nothing to game time, which stays at 0.05, while real time
    // reaches 0.2 and the frame is still counted.
    EXPECT_NEAR(Time::time(), 0.05f, 1e-6);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 0.2f, 1e-6);
    EXPECT_EQ(Time::frameCount(), 2u);
    // A negative scale is clamped to 0, so game time cannot run backwards.
    Time::SetTimeScale(-3);
    EXPECT_EQ(Time::timeScale(), 0);
}

TEST(RandomTest, SeededSequenceRepeatsAndStaysInRange) {
    Random::InitState(42);
    std::vector<int> first;
    for (int i = 0; i < 50; ++i)
        first.push_back(Random::Range(0, 7));
    // The same seed must give the same 50 numbers again.
    Random::InitState(42);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(Random::Range(0, 7), first[static_cast<size_t>(i)]);
    for (int i = 0; i < 1000; ++i) {
        int v = Random::Range(-3, 3);
        EXPECT_GE(v, -3);
        // The integer range leaves its upper bound out, while the float range below may return it.
        EXPECT_LT(v, 3);
        float f = Random::Range(1.5f, 2.5f);
        EXPECT_GE(f, 1.5f);
        EXPECT_LE(f, 2.5f);
    }
    // An empty integer range gives back its bound instead of failing.
    EXPECT_EQ(Random::Range(5, 5), 5);
}

TEST_F(WorldTest, SceneWhoseBuildingLoadsAnotherSceneSinglyStaysUnloaded) {
    world.SetSceneBuilder([this](Scene& scene, const std::string& path) {
        world.CreateGameObject("in-" + path, &scene);
        // Starts a second load, single by default, while the first scene is still being built; the
        // outer LoadScene has not returned yet.
        if (path == "Start")
            world.LoadScene("Main"); // a start scene that goes straight on
        return true;
    });
    // An additive load removes nothing by itself, so the null result comes from the single load
    // inside the builder, which discards the half-built scene.
    EXPECT_EQ(world.LoadScene("Start", LoadSceneMode::Additive), nullptr);
    EXPECT_EQ(world.activeScene()->name(), "Main");
    // Further frames must not bring the discarded scene back or make it active.
    world.Step(World::kFixedStep);
    world.Step(World::kFixedStep);
    EXPECT_EQ(world.activeScene()->name(), "Main");
    EXPECT_EQ(GameObject::Find("in-Start"), nullptr);
    // New objects still get a scene to belong to.
    EXPECT_NE(GameObject::Create("later")->scene(), nullptr);
}

// Worlds that end out of order (a test fixture's world outliving one made in the test body, or the other way
// round) never leave "current" on a world that is gone.
TEST(WorldCurrent, TheNewestLiveWorldIsCurrentWhateverOrderWorldsEndIn) {
    // Compared against at the end instead of assuming there was no world before this test.
    World* before = World::Current();
    auto older = std::make_unique<World>();
    auto newer = std::make_unique<World>();
    EXPECT_EQ(World::Current(), newer.get());
    older.reset();
    EXPECT_EQ(World::Current(), newer.get()) << "the current world stays when an older one ends";
    // The older world ended first, so going back to it would leave a dangling pointer; the search
    // must pass over it.
    newer.reset();
    EXPECT_EQ(World::Current(), before) << "not the older world, which is gone";

    auto first = std::make_unique<World>();
    auto second = std::make_unique<World>();
    // The usual order, newest first: the older world is still alive and becomes current again.
    second.reset();
    EXPECT_EQ(World::Current(), first.get());
    first.reset();
    EXPECT_EQ(World::Current(), before);
}
