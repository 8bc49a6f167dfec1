/*
 * Runs battle effects through their whole life, from being shown by name through timed behaviour
 * to recycling, against the real content. GameEffectManager hands out the objects and takes them
 * back into a pool, so several tests check that a reused object carries nothing over from its
 * previous showing. Time moves only when a test calls Seconds, and the checks sit just before and
 * just after the moment something should happen. The last test goes through UnitHooks, the route
 * by which units reach the manager.
 */
#include <gtest/gtest.h>

#include "BuildingTestFixture.h"
#include "engine/core/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/battle/AOEDamageEffect.h"
#include "game/battle/BaseEffect.h"
#include "game/battle/KillCoinEffect.h"
#include "game/battle/UpSpeedEffect.h"
#include "game/data/EffectCacheAsset.h"
#include "game/data/IDS.h"

using namespace building_test;
using engine::Vector3;

namespace {

// Effects come from the shipped effect cache and templates.
class EffectTest : public BuildingTest {
protected:
    // The content path has to be set before the cache is first asked for, since the cache is
    // loaded from there. A failed assertion here keeps the test body from running.
    void SetUp() override {
        BuildingTest::SetUp();
        engine::Application::SetContentPath(CD_CONTENT_DIR);
        GameEffectManager::InstallHooks();
        ASSERT_NE(EffectCacheAsset::Instance(), nullptr) << "the shipped effect cache loads";
    }
    // Bound while the fixture is constructed, so the manager already exists when SetUp sets the
    // content path.
    GameEffectManager& effects = GameEffectManager::Instance();
};

TEST_F(EffectTest, AnAreaEffectDealsItsDamageOnceAtItsStartTimeAndLivesThatLong) {
    SoldierBase* hero = MakeUnit(30005, false, {0, 0, 0}, 100, 40, 1, "hero");
    SoldierBase* near = MakeEnemy({1, 0, 1});
    SoldierBase* outside = MakeEnemy({4, 0, 0});
    SoldierBase* ally = MakeUnit(30002, false, {0.5f, 0, 0});
    // The ally stands well inside the radius, is marked as a target and has started its battle, so
    // its side is what is left to spare it.
    ally->isTarget = true;
    ally->StartBattle();
    auto* aoe = dynamic_cast<AOEDamageEffect*>(effects.ShowEffect("MoonGodSkill", {0, 0, 0}));
    ASSERT_NE(aoe, nullptr);
    // Deliberately shorter than the start time given below: the effect has to last until 1.2
    // seconds, or it would be recycled before dealing its damage.
    aoe->duration = 1;
    Damage d;
    d.valid = true;
    d.damageRole = hero;
    d.atk = 25;
    std::vector<SoldierBase*> reached;
    int calls = 0;
    aoe->SetDamageData(3, d, 1.2f, [&](const std::vector<SoldierBase*>& units) {
        reached = units;
        ++calls;
    });
    EXPECT_FLOAT_EQ(aoe->duration, 1.2f);
    Seconds(1.15f);
    EXPECT_FLOAT_EQ(near->battleData.hp, 100) << "nothing before the start time";
    EXPECT_TRUE(aoe->gameObject()->activeSelf());
    // Brings the total to 1.25 seconds, just past the start time of 1.2, so damage and recycling
    // are both due by now.
    Seconds(0.1f);
    EXPECT_FLOAT_EQ(near->battleData.hp, 75);
    EXPECT_FLOAT_EQ(outside->battleData.hp, 100);
    EXPECT_FLOAT_EQ(ally->battleData.hp, 100) << "area damage never reaches the player's side";
    EXPECT_EQ(reached, std::vector<SoldierBase*>{near});
    EXPECT_FALSE(aoe->gameObject()->activeSelf()) << "recycled once its time is up";
    // Further time after recycling must not trigger the damage or the callback again.
    Seconds(2);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(near->battleData.hp, 75);
}

TEST_F(EffectTest, EffectsArePooledByNameAndScaledFromTheirOwnScale) {
    EXPECT_EQ(effects.ShowEffect("NoSuchEffect", {0, 0, 0}), nullptr);
    BaseEffect* first = effects.ShowEffect("Catapult_attack", {1, 0, 2}, 2);
    ASSERT_NE(first, nullptr);
    // Copied before the object goes back to the pool. Scaling from the current scale instead of
    // this one would make the second showing 2 * 3 = 6 times the original size rather than 3.
    const Vector3 own = first->initScale;
    EXPECT_EQ(first->transform()->localScale(), own * 2);
    EXPECT_EQ(first->transform()->position(), Vector3(1, 0, 2));
    first->RecycleEffect();
    EXPECT_FALSE(first->gameObject()->activeSelf());
    BaseEffect* again = effects.ShowEffect("Catapult_attack", {0, 0, 0}, 3);
    EXPECT_EQ(again, first) << "the pooled object is reused";
    EXPECT_EQ(again->transform()->localScale(), own * 3) << "scales never compound";
}

TEST_F(EffectTest, AnEffectUnderAHiddenParentStandsFree) {
    engine::GameObject* hidden = engine::GameObject::Create("hidden");
    hidden->SetActive(false);
    // An inactive parent is dropped and the effect is placed without one; the active parent
    // further down is kept.
    BaseEffect* e = effects.ShowEffect("AppearSmoke", {0, 0, 0}, hidden->transform(), 1);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->transform()->parent(), nullptr);
    engine::GameObject* shown = engine::GameObject::Create("shown");
    BaseEffect* f = effects.ShowEffect("AppearSmoke", {0, 0, 0}, shown->transform(), 1);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->transform()->parent(), shown->transform());
}

TEST_F(EffectTest, ABuffAuraShowsForFiveSecondsWhateverItIsAskedFor) {
    BaseEffect* aura = effects.ShowUpSpeedEffect("UpSpeedEffect", {0, 0, 0}, 2);
    ASSERT_NE(dynamic_cast<UpSpeedEffect*>(aura), nullptr);
    // The aura was asked for with 2, yet it is still active at 4.9 seconds and gone at 5.1.
    Seconds(4.9f);
    EXPECT_TRUE(aura->gameObject()->activeSelf());
    Seconds(0.2f);
    EXPECT_FALSE(aura->gameObject()->activeSelf());
    // This name does exist in the cache, as the pooling test shows, so null here comes from the
    // effect's type and not from a failed lookup.
    EXPECT_EQ(effects.ShowUpSpeedEffect("Catapult_attack", {0, 0, 0}, 5), nullptr) << "not an aura";
}

TEST_F(EffectTest, TheCoinRewardReadsItsAmountRisesAndRecyclesAfterItsFade) {
    engine::GameObject* camera = engine::GameObject::Create("camera");
    // The coin is placed relative to the main camera, so the camera needs its tag and tilt before
    // the effect is shown.
    camera->SetTag("MainCamera");
    camera->transform()->SetRotation(engine::Quaternion::Euler(35, 0, 0));
    camera->AddComponent<engine::Camera>();
    SoldierBase* dead = MakeEnemy({2, 0, 6});
    auto* coin = dynamic_cast<KillCoinEffect*>(effects.ShowKillCoinEffect(dead->transform(), 7));
    ASSERT_NE(coin, nullptr);
    ASSERT_TRUE(coin->textMesh);
    EXPECT_EQ(coin->textMesh->text(), "+7");
    // Ten units back along the view and 0.2 to the left. With the camera pitched 35 degrees, a
    // unit at (2, 0, 6) puts the coin at about (1.8, 5.74, -2.19).
    const Vector3 expected = dead->transform()->position() - camera->transform()->forward() * 10 -
                             camera->transform()->right() * 0.2f;
    EXPECT_LT((coin->transform()->position() - expected).magnitude(), 1e-4f)
        << "in front of the unit, toward the camera";
    // Read before any time passes, as the baseline for the rise and for the reset checked on the
    // second showing.
    const float textStart = coin->textMesh->transform()->localPosition().y;
    Seconds(0.6f);
    EXPECT_GT(coin->textMesh->transform()->localPosition().y, textStart);
    EXPECT_TRUE(coin->gameObject()->activeSelf());
    Seconds(0.3f);
    EXPECT_FALSE(coin->gameObject()->activeSelf()) << "the coin has faded out";

    auto* next = dynamic_cast<KillCoinEffect*>(effects.ShowKillCoinEffect(dead->transform(), 12));
    // Getting the same object back is what gives the next checks their meaning: text, opacity and
    // height were all changed by the first showing and must be set afresh.
    ASSERT_EQ(next, coin);
    EXPECT_EQ(next->textMesh->text(), "+12");
    EXPECT_FLOAT_EQ(next->textMesh->color().a, 1) << "shown at full opacity again";
    EXPECT_FLOAT_EQ(next->textMesh->transform()->localPosition().y, textStart);
}

TEST_F(EffectTest, TheUnitCoreShowsAndRecyclesThroughTheManager) {
    ASSERT_TRUE(UnitHooks::showEffect);
    engine::Behaviour* ice = UnitHooks::showEffect("IceEffect", {0, 0, 0}, nullptr, 1);
    ASSERT_NE(dynamic_cast<BaseEffect*>(ice), nullptr);
    // No timer ends this effect, so whoever showed it must keep the returned pointer and pass it
    // to recycleEffect.
    Seconds(3);
    EXPECT_TRUE(ice->gameObject()->activeSelf()) << "the freeze effect waits for its owner";
    UnitHooks::recycleEffect(ice);
    EXPECT_FALSE(ice->gameObject()->activeSelf());
}

} // namespace
