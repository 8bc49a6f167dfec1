/*
 * Loads the shipped battle templates from the real content folder and checks that they carry the
 * components and fields the battle code reads. Folders are listed at run time, so a new template
 * is covered without touching the tests. References between templates are followed as well: a
 * shooter's bullet path must load and give a Bullet. The wall test goes further and initialises
 * the object, to see which of its level parts are switched on.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "BuildingTestFixture.h"
#include "engine/anim/Animator.h"
#include "engine/core/Application.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/template/Instantiate.h"
#include "engine/template/Template.h"
#include "game/battle/ArcherTowerBuilding.h"
#include "game/battle/BaseEffect.h"
#include "game/battle/Bullet.h"
#include "game/battle/CityGate.h"
#include "game/battle/ShooterAnimHero.h"
#include "game/battle/ShooterBuilding.h"
#include "game/battle/units/ApolloHero.h"
#include "game/battle/units/ElementalEnvoy.h"
#include "game/battle/units/Machinist.h"
#include "game/battle/units/RobinHood.h"
#include "game/battle/units/TarotMaster.h"
#include "game/battle/units/ThunderKing.h"
#include "game/data/EffectCacheAsset.h"
#include "game/player/CPlayerPrefs.h"
#include "game/player/PrefKeys.h"

using namespace building_test;

namespace {

// Every template the battle ships for buildings, projectiles and effects, by resource path.
std::vector<std::string> ShippedTemplates(const std::string& folder) {
    // Looks at the folder itself, not at subfolders. The extension is dropped because Instantiate
    // takes resource paths without it, and sorting gives a fixed order, which directory iteration
    // does not promise.
    std::vector<std::string> out;
    const std::filesystem::path root = std::string(CD_CONTENT_DIR);
    for (const auto& entry : std::filesystem::directory_iterator(root / folder))
        if (entry.path().extension() == ".json")
            out.push_back(folder + "/" + entry.path().stem().string());
    std::sort(out.begin(), out.end());
    return out;
}

// Builds on the small battle fixture but reads the shipped content instead of its throw-away
// folder.
class ShippedTemplateTest : public BuildingTest {
protected:
    void SetUp() override {
        BuildingTest::SetUp();
        // Must follow the base SetUp, which prepares the throw-away content. Clearing the cache
        // then makes the templates load from the shipped folder.
        engine::Application::SetContentPath(CD_CONTENT_DIR);
        engine::Template::ClearCache();
    }
    engine::GameObject* Make(const std::string& path) {
        engine::GameObject* go = engine::Instantiate(path);
        // An ASSERT cannot be used in a function that returns a value, so a failed load is
        // reported here and null is returned. Callers have to check the result before using it.
        EXPECT_NE(go, nullptr) << path << ": " << engine::Template::LastError();
        return go;
    }
};

TEST_F(ShippedTemplateTest, EveryBuildingIsAUnitWithAFootprintAndASprite) {
    const auto paths = ShippedTemplates("Prefabs/Buildings");
    // Keeps the loop from passing on an empty or nearly empty folder.
    ASSERT_GE(paths.size(), 10u);
    for (const auto& path : paths) {
        engine::GameObject* go = Make(path);
        if (!go)
            continue;
        EXPECT_NE(go->GetComponentInChildren<engine::SpriteRenderer>(true), nullptr) << path;
        // The gate is checked by its own rules and then skipped, so it does not need a
        // BuildingBase.
        if (auto* gate = go->GetComponent<CityGate>()) {
            EXPECT_NE(gate->_animator.get(), nullptr) << path;
            auto* box = go->GetComponent<engine::BoxCollider>();
            ASSERT_NE(box, nullptr);
            EXPECT_TRUE(box->isTrigger()) << "the gate reacts to who stands in it";
            // The parameter names must match these strings in the animator controller the template
            // refers to.
            EXPECT_TRUE(gate->_animator->HasParameter("Open"));
            EXPECT_TRUE(gate->_animator->HasParameter("Close"));
            continue;
        }
        auto* building = go->GetComponent<BuildingBase>();
        ASSERT_NE(building, nullptr) << path;
        EXPECT_NE(building->_boxCollider.get(), nullptr) << path;
        // The casts are separate ifs because the kinds may overlap. A building of none of these
        // kinds has just the common checks above.
        if (auto* shooter = dynamic_cast<ShooterBuilding*>(building)) {
            EXPECT_NE(shooter->bulletPoint.get(), nullptr) << path;
            ASSERT_FALSE(shooter->bullet.empty()) << path;
            // The bullet field is itself a template path, so a wrong path shows up here and not at
            // the first shot in a battle.
            engine::GameObject* ball = Make(shooter->bullet);
            EXPECT_TRUE(ball && ball->GetComponent<Bullet>()) << path << " shoots " << shooter->bullet;
            EXPECT_TRUE(shooter->isTarget) << path;
        }
        if (auto* tower = dynamic_cast<ArcherTowerBuilding*>(building)) {
            // The tower puts its archers on these points, so without them it would have none.
            EXPECT_FALSE(tower->points.empty());
        }
        if (auto* wall = dynamic_cast<WallBuilding*>(building)) {
            EXPECT_NE(wall->archersParent.get(), nullptr);
            EXPECT_GT(wall->archerArea.x, 0);
            EXPECT_TRUE(wall->hasDieAni) << "a fallen wall must stay standing";
        }
    }
}

TEST_F(ShippedTemplateTest, EveryProjectileFlies) {
    for (const auto& path : ShippedTemplates("Prefabs/Bullets")) {
        engine::GameObject* go = Make(path);
        ASSERT_TRUE(go);
        EXPECT_NE(go->GetComponent<Bullet>(), nullptr) << path;
        // Looked up on the root object, unlike a building's sprite, which may sit on a child.
        EXPECT_NE(go->GetComponent<engine::SpriteRenderer>(), nullptr) << path;
    }
}

TEST_F(ShippedTemplateTest, EveryEffectNameTheBattleUsesIsAnEffect) {
    EffectCacheAsset* cache = EffectCacheAsset::Instance();
    ASSERT_NE(cache, nullptr);
    // The plain strings have to be kept in step with the battle code by hand. The class constants
    // at the end follow their classes.
    for (const char* name : {"Injured_KnifeLight_Effect",
                             "deathEffect",
                             "deathEnemyEffect",
                             "IceEffect",
                             "FearEffect",
                             "UpSpeedEffect",
                             "UpAttackEffect",
                             "AppearSmoke",
                             "Catapult_attack",
                             "BombExplosion",
                             "ogre_attack",
                             "demon_attack",
                             "ArchonSkillEffect",
                             "MoonGodSkill",
                             "ZeusSkill",
                             "KillCoinEffect",
                             "ShieldEffect",
                             ThunderKing::SKILL_EFFECT_NAME,
                             TarotMaster::SKILL_EFFECT_NAME,
                             ElementalEnvoy::SKILL_EFFECT_NAME,
                             RobinHood::SKILL_EFFECT_NAME,
                             ApolloHero::SKILL_EFFECT_NAME,
                             Machinist::SKILL_EFFECT_NAME}) {
        // Taken through the cache, by bare name, and handed back under the same name afterwards.
        engine::GameObject* go = cache->PopEffect(name);
        ASSERT_NE(go, nullptr) << name << ": " << engine::Template::LastError();
        EXPECT_NE(go->GetComponent<BaseEffect>(), nullptr) << name;
        cache->PushEffect(name, go);
    }
    // The second pass also covers effect templates that the list above does not name.
    for (const auto& path : ShippedTemplates("Prefabs/Effects"))
        if (engine::GameObject* go = Make(path)) {
            EXPECT_NE(go->GetComponent<BaseEffect>(), nullptr) << path;
        }
}

} // namespace

namespace {

TEST_F(ShippedTemplateTest, TheWallShowsTheLevelPartsItHasReached) {
    CPlayerPrefs::SetInt(PrefKeys::WallArcherLv, 0);
    engine::GameObject* go = Make("Prefabs/Buildings/Wall");
    ASSERT_TRUE(go);
    auto* wall = go->GetComponent<WallBuilding>();
    // Level 20 switches on the parts up to and including Lv20, while Lv30 and higher stay hidden.
    wall->InitData(Data(1, 20, 1000, 0, 1, 1), false, false);
    EXPECT_EQ(wall->eb_lv, 20);
    for (const char* shown : {"Lv1", "Lv10", "Lv20"})
        EXPECT_TRUE(go->transform()->Find(shown)->gameObject()->activeSelf()) << shown;
    for (const char* hidden : {"Lv30", "Lv40", "Lv50"})
        EXPECT_FALSE(go->transform()->Find(hidden)->gameObject()->activeSelf()) << hidden;
    // The last argument marks a refresh of the same object, so this is an upgrade from 20 to 30
    // and not a second wall.
    wall->InitData(Data(1, 30, 1000, 0, 1, 1), false, true);
    EXPECT_TRUE(go->transform()->Find("Lv30")->gameObject()->activeSelf())
        << "an upgrade shows the next part";
    auto* particles = go->transform()->Find("Lv30")->gameObject()->GetComponent<engine::ParticleSystem>();
    EXPECT_TRUE(particles->isPlaying()) << "the level reached plays its effect";
    // Lv20 was the highest part before the upgrade, so its particles must not be left playing next
    // to those of Lv30.
    EXPECT_FALSE(
        go->transform()->Find("Lv20")->gameObject()->GetComponent<engine::ParticleSystem>()->isPlaying());
}

} // namespace

namespace {

TEST_F(ShippedTemplateTest, EveryShootingUnitShootsAShippedProjectile) {
    int shooters = 0;
    for (const auto& path : ShippedTemplates("Prefabs/Units")) {
        // Instantiated directly and not through Make, so that a unit failing to load is not
        // reported in this test.
        engine::GameObject* go = engine::Instantiate(path);
        if (!go)
            continue; // the unit templates are checked with the roster
        auto* shooter = go->GetComponent<ShooterAnimHero>();
        // Units that are not shooters, or that name no bullet, have nothing to check.
        if (!shooter || shooter->bullet.empty())
            continue;
        ++shooters;
        engine::GameObject* ball = Make(shooter->bullet);
        EXPECT_TRUE(ball && ball->GetComponent<Bullet>()) << path << " shoots " << shooter->bullet;
    }
    // Without this count the test would pass if each unit had been skipped.
    EXPECT_GT(shooters, 0);
}

} // namespace
