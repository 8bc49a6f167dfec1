/*
 * Checks that trigger enter and exit messages arrive once per overlap and on the right sides.
 * Behaviours on the test objects append each message to a global list; a test moves or changes
 * colliders, runs a frame, then takes the list and compares it. New overlaps are looked for in the
 * step, while disabling a collider or deactivating its object sends the exits immediately. The
 * comparisons fix the order of the messages as well as their content.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

// Global because the behaviours are created through AddComponent and hold no link to the fixture.
std::vector<std::string> g_events;

// Logs trigger messages as "receiver>enter:other" and "receiver>exit:other".
class ContactLog : public Behaviour {
public:
    void OnTriggerEnter(Collider* other) override { g_events.push_back(name() + ">enter:" + other->name()); }
    void OnTriggerExit(Collider* other) override { g_events.push_back(name() + ">exit:" + other->name()); }
};

// Disables the other collider the moment it enters.
class Slammer : public Behaviour {
public:
    void OnTriggerEnter(Collider* other) override {
        g_events.push_back(name() + ">enter:" + other->name());
        // The enter is logged before this call, since disabling a collider can send exits before
        // it returns.
        other->SetEnabled(false);
    }
    void OnTriggerExit(Collider* other) override { g_events.push_back(name() + ">exit:" + other->name()); }
};

class TriggerTest : public ::testing::Test {
protected:
    // Cleared at the start because the world outlives TearDown, and its destruction may still log
    // messages.
    void SetUp() override { g_events.clear(); }
    void TearDown() override { Physics::ResetSettings(); }

    // Each ball carries a log, so both sides of a pair are recorded. The default radius is 0.5, so
    // two balls overlap when their centres are less than 1 apart.
    SphereCollider* Ball(const char* name, Vector3 pos, bool trigger = false) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(pos);
        auto* s = go->AddComponent<SphereCollider>();
        s->SetIsTrigger(trigger);
        go->AddComponent<ContactLog>();
        return s;
    }
    void Frame() { world.Step(World::kFixedStep); }
    // Empties the list as it returns it, so each check sees only what happened since the one
    // before.
    std::vector<std::string> Take() {
        auto out = g_events;
        g_events.clear();
        return out;
    }
    using Events = std::vector<std::string>;
    World world;
};

} // namespace

TEST_F(TriggerTest, EnterOnceWhileOverlappingThenExitOnce) {
    Ball("gate", {0, 0, 0}, true);
    auto* walker = Ball("walker", {3, 0, 0});
    Frame();
    EXPECT_TRUE(Take().empty());
    walker->transform()->SetPosition({0.8f, 0, 0});
    Frame();
    EXPECT_EQ(Take(), (Events{"gate>enter:walker", "walker>enter:gate"}));
    for (int i = 0; i < 5; ++i) {
        // Five steps of -0.1 bring the walker from 0.8 to 0.3, moving all the while but never out
        // of the gate.
        walker->transform()->Translate({-0.1f, 0, 0});
        Frame();
    }
    EXPECT_TRUE(Take().empty()) << "no repeats while the overlap lasts";
    walker->transform()->SetPosition({-3, 0, 0});
    Frame();
    EXPECT_EQ(Take(), (Events{"gate>exit:walker", "walker>exit:gate"}));
    Frame();
    EXPECT_TRUE(Take().empty());
}

TEST_F(TriggerTest, SolidPairsReportNothingAndIgnoredLayersNeverTouch) {
    Ball("a", {0, 0, 0});
    Ball("b", {0.5f, 0, 0});
    Frame();
    EXPECT_TRUE(Take().empty()) << "neither is a trigger";

    auto* t = Ball("t", {10, 0, 0}, true);
    auto* u = Ball("u", {10.5f, 0, 0});
    t->gameObject()->SetLayer(8);
    u->gameObject()->SetLayer(9);
    // The pair is ignored as (9, 8) and allowed again as (8, 9), so the order of the layers must
    // not matter. Once allowed, an overlap that already existed counts as a new enter in the next
    // frame.
    Physics::IgnoreLayerCollision(9, 8);
    Frame();
    EXPECT_TRUE(Take().empty());
    Physics::IgnoreLayerCollision(8, 9, false);
    Frame();
    EXPECT_EQ(Take(), (Events{"t>enter:u", "u>enter:t"}));
}

TEST_F(TriggerTest, ExitWhenColliderIsDisabledDeactivatedOrDestroyed) {
    Ball("zone", {0, 0, 0}, true);
    auto* a = Ball("a", {0.2f, 0, 0});
    auto* b = Ball("b", {-0.2f, 0, 0});
    auto* c = Ball("c", {0, 0.2f, 0});
    Frame();
    // Three balls each pair with the zone and both sides hear of it, which makes 6. The balls
    // overlap one another too, but solid pairs stay silent.
    EXPECT_EQ(Take().size(), 6u);

    a->SetEnabled(false);
    EXPECT_EQ(Take(), (Events{"zone>exit:a", "a>exit:zone"})) << "at once, both sides";
    b->gameObject()->SetActive(false);
    EXPECT_EQ(Take(), (Events{"zone>exit:b"})) << "an inactive object hears nothing";
    // The destroyed object's own log hears nothing. The zone's handler reads the name of the other
    // collider, so that collider has to outlive the message.
    world.Destroy(c->gameObject());
    Frame();
    EXPECT_EQ(Take(), (Events{"zone>exit:c"})) << "the collider is still alive when the zone hears of it";
    Frame();
    EXPECT_TRUE(Take().empty()) << "each exit exactly once";

    a->SetEnabled(true);
    Frame();
    EXPECT_EQ(Take(), (Events{"zone>enter:a", "a>enter:zone"})) << "re-enabled inside: a new enter";
}

TEST_F(TriggerTest, DestroyingTheTriggerItselfTellsTheOthers) {
    auto* zone = Ball("zone", {0, 0, 0}, true);
    Ball("a", {0.2f, 0, 0});
    Frame();
    // Throws away the enter messages, so that the check below sees only the exit.
    Take();
    world.Destroy(zone->gameObject());
    Frame();
    EXPECT_EQ(Take(), (Events{"a>exit:zone"}));
}

TEST_F(TriggerTest, TwoTriggersAndMixedShapesPairOnce) {
    auto* box = GameObject::Create("box");
    box->AddComponent<BoxCollider>()->SetIsTrigger(true);
    box->AddComponent<ContactLog>();
    // The ball reaches x 0.9 - 0.5 = 0.4, inside the box's half size of 0.5. Both are triggers,
    // yet each side hears a single enter.
    Ball("ball", {0.9f, 0, 0}, true);
    auto* capsuleObj = GameObject::Create("capsule");
    capsuleObj->transform()->SetPosition({0, 0, 5});
    auto* cap = capsuleObj->AddComponent<CapsuleCollider>();
    capsuleObj->AddComponent<ContactLog>();
    Frame();
    EXPECT_EQ(Take(), (Events{"box>enter:ball", "ball>enter:box"}));
    capsuleObj->transform()->SetPosition({0, 1.4f, 0}); // lower cap reaches y 0.4, into the box
    Frame();
    EXPECT_EQ(Take(), (Events{"box>enter:capsule", "capsule>enter:box"}));
    // A change of shape alone must end the overlap: the ball's lowest point is 1.4 - 0.5 = 0.9,
    // above the box top at 0.5.
    cap->SetHeight(1.0f); // now a ball of radius 0.5 at y 1.4: clear of both
    Frame();
    EXPECT_EQ(Take(), (Events{"box>exit:capsule", "capsule>exit:box"}));
}

TEST_F(TriggerTest, DisablingTheOtherDuringEnterKeepsEachSideBalanced) {
    GameObject* trap = GameObject::Create("trap");
    trap->AddComponent<SphereCollider>()->SetIsTrigger(true);
    trap->AddComponent<Slammer>();
    // The trap is told first and disables this ball before the ball's own turn comes.
    Ball("victim", {0.3f, 0, 0});
    Frame();
    // The trap heard the enter and the exit; the victim's side never heard the enter, so hears no exit.
    EXPECT_EQ(Take(), (Events{"trap>enter:victim", "trap>exit:victim"}));
    Frame();
    EXPECT_TRUE(Take().empty());
}

TEST_F(TriggerTest, ManyCollidersFindOnlyTheirNeighbours) {
    // A row of triggers each touching only its two neighbours: the grid must not miss or invent pairs.
    for (int i = 0; i < 60; ++i) {
        std::string name = "t" + std::to_string(i);
        // Spaced 0.9 apart, neighbours overlap, while every second ball is 1.8 away and does not.
        // The 60 balls thus form 59 pairs with two messages each, 118 in all.
        auto* s = Ball("t", {i * 0.9f, 0, 0}, true);
        s->gameObject()->SetName(name);
    }
    Frame();
    EXPECT_EQ(Take().size(), 59u * 2);
}
