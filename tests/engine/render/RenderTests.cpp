/*
 * Checks rendering components by the state they expose, without drawing anything: particle
 * systems, sorting layers and groups, materials and line renderers. The particle tests write a
 * prefab, instantiate it and advance the world by chosen times, so particle counts follow from the
 * burst times and lifetimes. Sorting layers and named materials are shared beyond a single world,
 * so their tests restore or clear them at the end.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/template/ContentDir.h"
#include "engine/template/Instantiate.h"

using namespace engine;

namespace {

class ParticleTest : public ::testing::Test {
protected:
    // The extra text is pasted in after the gravity value, so it must begin with a comma, as in `,
    // "loop": true`. The result is null if instantiation fails, which callers check before use.
    ParticleSystem* MakeSparks(const std::string& extra = "") {
        content.Write("Prefabs/Sparks", R"({"name": "Sparks", "components": [
          {"type": "ParticleSystem", "fields": {"duration": 1, "gravity": 0 )" +
                                            extra + R"(,
           "bursts": [{"time": 0, "count": 5, "lifetime": 0.5, "speed": 2, "color": [1, 0.5, 0, 1]},
                      {"time": 0.25, "count": 3, "lifetime": 1, "speed": 1}]}}]})");
        GameObject* go = Instantiate("Prefabs/Sparks");
        return go ? go->GetComponent<ParticleSystem>() : nullptr;
    }
    // Declared before the world, so it is destroyed after it and the prefab content outlasts the
    // objects made from it.
    testing_content::ContentDir content;
    World world;
};

} // namespace

TEST_F(ParticleTest, BurstsEmitAtTheirTimesAndParticlesExpire) {
    ParticleSystem* ps = MakeSparks();
    ASSERT_NE(ps, nullptr) << Template::LastError();
    EXPECT_TRUE(ps->isPlaying()) << "plays when it comes alive";
    EXPECT_EQ(ps->particleCount(), 0) << "bursts fire in the frame's simulation";
    // Moved after creation but before the first step, which shows that a burst takes the object's
    // position when it fires.
    ps->transform()->SetPosition({2, 0, 0});
    // A step of zero length fires the burst at time 0 without ageing or moving its particles, so
    // positions and speeds can be compared directly.
    world.Step(0);
    EXPECT_EQ(ps->particleCount(), 5) << "a burst at time 0 is out in the first frame";
    for (const auto& p : ps->particles()) {
        EXPECT_EQ(p.position, Vector3(2, 0, 0)) << "particles start at the object";
        EXPECT_NEAR(p.velocity.magnitude(), 2, 1e-4);
    }
    // 0.3 s passes the second burst at 0.25 while the first still lives: 5 + 3 = 8. At speed 2
    // without gravity the first particles have gone about 0.6.
    world.RunFor(0.3);
    EXPECT_EQ(ps->particleCount(), 8) << "the second burst fired";
    EXPECT_GT(Vector3::Distance(ps->particles()[0].position, Vector3(2, 0, 0)), 0.5f)
        << "simulated each frame";
    EXPECT_LT(ps->particles()[0].color.a, 1.0f) << "particles fade out";
    // At 0.6 s the first five are past their 0.5 s, while the other three live until 1.25.
    world.RunFor(0.3);
    EXPECT_EQ(ps->particleCount(), 3) << "the first burst's particles lived 0.5 s";
    EXPECT_TRUE(ps->isPlaying());
    // At 1.6 s both the duration of 1 and the last particles' end at 1.25 have passed; a system
    // stops playing only when both have.
    world.RunFor(1.0);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying()) << "a one-shot system ends when its duration passed and its particles died";
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    world.Step(0);
    EXPECT_EQ(ps->particleCount(), 5) << "playing again starts over";
}

TEST_F(ParticleTest, StopDeactivateAndLoop) {
    ParticleSystem* ps = MakeSparks(R"(, "loop": true)");
    ASSERT_NE(ps, nullptr) << Template::LastError();
    // The second round starts at 1.0, so at 1.1 its five new particles join the three from 0.25
    // that live until 1.25.
    world.RunFor(1.1);
    EXPECT_TRUE(ps->isPlaying()) << "a looping system keeps going";
    EXPECT_GT(ps->particleCount(), 5) << "the bursts fired again after the first second";
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    int left = ps->particleCount();
    // By about 1.4 s those three have expired, while the five from 1.0 live until 1.5; the burst
    // due at 1.25 must not fire.
    world.RunFor(0.3);
    EXPECT_LT(ps->particleCount(), left) << "particles out when stopped live out their life, no new ones";
    ps->Play();
    ps->gameObject()->SetActive(false);
    EXPECT_EQ(ps->particleCount(), 0) << "deactivating clears the effect";
    ps->gameObject()->SetActive(true);
    world.Step(0);
    EXPECT_EQ(ps->particleCount(), 5) << "a pooled effect plays again when reactivated";
}

TEST_F(ParticleTest, ParticlesAreReproducibleAndLeaveTheGameGeneratorAlone) {
    Random::InitState(99);
    uint32_t expected = Random::NextUInt();
    // Seeded again so that the next number should equal the recorded one; a single draw by the
    // particles would shift it.
    Random::InitState(99);
    ParticleSystem* a = MakeSparks();
    ParticleSystem* b = MakeSparks();
    ASSERT_TRUE(a && b);
    world.Step(World::kFixedStep);
    EXPECT_EQ(Random::NextUInt(), expected);
    ASSERT_EQ(a->particleCount(), b->particleCount());
    for (int i = 0; i < a->particleCount(); ++i)
        EXPECT_EQ(a->particles()[static_cast<size_t>(i)].velocity,
                  b->particles()[static_cast<size_t>(i)].velocity);
}

TEST(SortingLayerTest, OrderedTableAlwaysHoldsDefault) {
    // The table is static, so it is kept here and put back at the end for other tests.
    auto saved = SortingLayer::layers();
    SortingLayer::SetLayers({"Ground", "Units", "Ground", "UI"});
    // The repeated "Ground" is dropped and the missing "Default" goes in front, which makes "UI"
    // index 3.
    EXPECT_EQ(SortingLayer::layers(), (std::vector<std::string>{"Default", "Ground", "Units", "UI"}));
    EXPECT_EQ(SortingLayer::GetLayerValueFromName("UI"), 3);
    EXPECT_EQ(SortingLayer::GetLayerValueFromName("Nope"), 0) << "an unknown layer sorts as Default";
    SortingLayer::SetLayers({"Back", "Default", "Front"});
    // A listed "Default" keeps its own place instead of being moved to the front.
    EXPECT_EQ(SortingLayer::GetLayerValueFromName("Default"), 1);
    SortingLayer::SetLayers(saved);
}

TEST(MaterialTest, KeywordsNamesAndPerRendererCopies) {
    World world;
    // Named materials live in a shared registry; clearing it keeps an "enemy" from another test
    // from being found here.
    Material::ClearNamed();
    auto enemy = Material::Named("enemy");
    EXPECT_EQ(Material::Named("enemy"), enemy) << "one shared material per name";
    EXPECT_EQ(enemy->shader(), Material::kDefaultShader);
    enemy->EnableKeyword("OUTLINE");
    EXPECT_TRUE(enemy->IsKeywordEnabled("OUTLINE"));
    enemy->DisableKeyword("OUTLINE");
    EXPECT_FALSE(enemy->IsKeywordEnabled("OUTLINE"));

    auto* a = world.CreateGameObject("a")->AddComponent<SpriteRenderer>();
    auto* b = world.CreateGameObject("b")->AddComponent<SpriteRenderer>();
    a->SetSharedMaterial(enemy);
    b->SetSharedMaterial(enemy);
    // material() gives this renderer its own copy, with the name carried over, so the tint does
    // not reach the shared material that b still uses.
    a->material()->SetTint(Color::red());
    EXPECT_EQ(a->material()->name(), "enemy");
    EXPECT_EQ(enemy->tint(), Color::white()) << "changing one renderer's material leaves the shared one";
    EXPECT_EQ(b->sharedMaterial(), enemy);
    Material::ClearNamed();
}

TEST(LineRendererTest, CircleMarker) {
    World world;
    auto* line = world.CreateGameObject("marker")->AddComponent<LineRenderer>();
    line->SetCircle({1, 0.1f, -2}, 3, 32);
    // The loop flag closes the circle, so 32 segments need just 32 points and the first is not
    // repeated.
    ASSERT_EQ(line->positionCount(), 32);
    EXPECT_TRUE(line->loop());
    for (const auto& p : line->positions()) {
        EXPECT_NEAR(Vector3::Distance(p, {1, 0.1f, -2}), 3, 1e-4);
        EXPECT_FLOAT_EQ(p.y, 0.1f);
    }
    EXPECT_EQ(line->GetPosition(99), Vector3{}) << "out of range reads zero";
    // A negative index is ignored: it neither adds a point nor changes the count.
    line->SetPosition(-1, {5, 5, 5});
    EXPECT_EQ(line->positionCount(), 32);
}

TEST(SortingGroupTest, NearestEnabledGroupAbove) {
    World world;
    GameObject* unit = world.CreateGameObject("unit");
    auto* group = unit->AddComponent<SortingGroup>();
    GameObject* body = world.CreateGameObject("body");
    body->transform()->SetParent(unit->transform());
    auto* sprite = body->AddComponent<SpriteRenderer>();
    EXPECT_EQ(SortingGroup::Enclosing(*sprite), group);
    // A disabled group is passed over in the search upwards, and with none above it the sprite has
    // no enclosing group.
    group->SetEnabled(false);
    EXPECT_EQ(SortingGroup::Enclosing(*sprite), nullptr);
}
