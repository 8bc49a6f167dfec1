// The skill badge of a placed hero: what it shows as the skill is cast, cools down and waits for mana.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/battle/HeroSkillBadge.h"
#include "game/battle/HeroSkillFixture.h"
#include "game/battle/units/TarotMaster.h"

using namespace heroskill_test;

namespace {

class HeroSkillBadgeTest : public HeroSkillTest {
protected:
    // A badge built as its template builds it: a ring, an icon with its shade and timer, and the cost.
    HeroSkillBadge* Badge(SoldierBase& hero) {
        engine::GameObject* go = engine::GameObject::Create("badge");
        auto child = [&](const char* name, engine::Transform* parent) {
            engine::GameObject* c = engine::GameObject::Create(name);
            c->transform()->SetParent(parent, false);
            return c;
        };
        auto* badge = go->AddComponent<HeroSkillBadge>();
        badge->ring = child("Ring", go->transform())->AddComponent<engine::SpriteRenderer>();
        engine::GameObject* icon = child("Icon", go->transform());
        badge->icon = icon->AddComponent<engine::SpriteRenderer>();
        badge->shade = child("Shade", icon->transform())->AddComponent<engine::SpriteRenderer>();
        badge->timer = child("Timer", icon->transform())->AddComponent<engine::TextMesh>();
        badge->cost = child("Cost", go->transform())->AddComponent<engine::TextMesh>();
        badge->Init(hero);
        return badge;
    }
};

TEST_F(HeroSkillBadgeTest, ShowsTheIconAndCostAndFollowsTheCooldownBarUntilATapWouldCastAgain) {
    // Level 2 costs 30.25 mana: the badge asks for the whole 31 a player must have.
    HeroSkillModel row = SkillRow(30005, 30, 0.2f);
    row.mpCostAdd = 0.25f;
    BindSkills({row});
    auto* tarot = Hero<TarotMaster>({.id = 30005}, nullptr, 2);
    Place(tarot);
    HeroSkillBadge* badge = Badge(*tarot);
    world.Step(engine::World::kFixedStep);

    EXPECT_EQ(badge->icon->sprite(), "icons/skill/30005");
    EXPECT_EQ(badge->CostText(), "31");
    EXPECT_TRUE(badge->Ready());
    EXPECT_EQ(badge->TimerText(), "");
    EXPECT_FALSE(badge->shade->enabled());

    tarot->CheckReleaseSkill(0);
    world.Step(engine::World::kFixedStep);
    EXPECT_FALSE(badge->Ready());
    EXPECT_EQ(badge->TimerText(), "31");
    EXPECT_NEAR(badge->ShadeFraction(), 1, 0.01f);
    EXPECT_TRUE(badge->shade->enabled());

    // A third of the way: the shade has shrunk by a third and the seconds left count down.
    world.RunFor(10.0);
    EXPECT_EQ(badge->TimerText(), "21");
    EXPECT_NEAR(badge->ShadeFraction(), 20.25f / 30.25f, 0.01f);
    EXPECT_NEAR(badge->shade->size().y, badge->iconSize * badge->ShadeFraction(), 1e-4f);

    // Cooled down but the pool cannot pay: still not tappable, and the cost says why.
    mp = 20;
    world.RunFor(21.0);
    EXPECT_EQ(badge->TimerText(), "");
    EXPECT_FLOAT_EQ(badge->ShadeFraction(), 0);
    EXPECT_FALSE(badge->Ready());
    const engine::Color shortColour = badge->cost->color();
    mp = 40;
    world.Step(engine::World::kFixedStep);
    EXPECT_TRUE(badge->Ready());
    EXPECT_NE(badge->cost->color().r, shortColour.r);
    EXPECT_NE(badge->ring->color().b, 0.9f);

    // A battle that is over leaves nothing to tap.
    badge->Hide();
    EXPECT_FALSE(badge->gameObject()->activeSelf());
}

} // namespace
