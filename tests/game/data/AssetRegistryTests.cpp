/*
 * Checks JSON-backed singleton assets, the effect pool and the StateResRef component through their
 * public calls. A test writes small resources into a ContentDir, or uses the shipped ones, and
 * reads them back through Instance or Instantiate. Instance loads a resource once and keeps it in
 * static state, and the effect pool is static too, so the fixtures unload and clear before and
 * after each test. Without that, a test would see the asset an earlier one loaded.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/template/ContentDir.h"
#include "engine/template/Instantiate.h"
#include "game/app/ScripTableSingleton.h"
#include "game/data/EffectCacheAsset.h"
#include "game/data/RoleCategoryAsset.h"
#include "game/data/StateResRef.h"
#include "support/LogCapture.h"

using engine::GameObject;

namespace assettests {

int g_inits = 0;

// Small asset that exercises the singleton base with one number, one list and a counted Init. It
// sits in a namespace so that the resource path can be seen to use the qualified name, with a dot
// where C++ writes two colons.
class TuningAsset : public Halden::ScripTableSingleton<TuningAsset> {
public:
    int waves = 0;
    std::vector<std::string> names;
    void Init() override { ++g_inits; }
    // The names given here are the JSON keys and also the field names that load errors quote, as
    // in field "waves" below.
    template <typename Builder> static void Reflect(Builder& t) {
        t.Field("waves", &TuningAsset::waves).Field("names", &TuningAsset::names);
    }
};

} // namespace assettests

using assettests::TuningAsset;

class ScripTableSingletonTest : public ::testing::Test {
protected:
    void SetUp() override {
        TuningAsset::Unload();
        assettests::g_inits = 0;
    }
    void TearDown() override { TuningAsset::Unload(); }
    testing_content::ContentDir content;
};

TEST_F(ScripTableSingletonTest, LoadsOnceFromItsFullTypeNameAndInitsOnce) {
    EXPECT_EQ(TuningAsset::ResourcePath(), "Asset/assettests.TuningAsset");
    content.Write("Asset/assettests.TuningAsset", R"({"waves": 7, "names": ["a"]})");
    TuningAsset* first = TuningAsset::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->waves, 7);
    // Changes the resource behind the loaded instance: a second read would show 99, so the 7 below
    // proves that the first object is reused.
    content.Write("Asset/assettests.TuningAsset", R"({"waves": 99})");
    EXPECT_EQ(TuningAsset::Instance(), first) << "loaded once and kept";
    EXPECT_EQ(TuningAsset::Instance()->waves, 7);
    EXPECT_EQ(assettests::g_inits, 1);
}

TEST_F(ScripTableSingletonTest, MissingOrMalformedAssetGivesNothingAndIsTriedAgain) {
    // Nothing has been written yet, so this is the missing-resource case. The failure must not be
    // remembered, or the later valid resource would not load.
    EXPECT_EQ(TuningAsset::Instance(), nullptr);
    {
        LogCapture log;
        // A string where an int is expected makes the whole load fail and logs the resource path
        // with the field name.
        content.Write("Asset/assettests.TuningAsset", R"({"waves": "seven"})");
        EXPECT_EQ(TuningAsset::Instance(), nullptr);
        EXPECT_TRUE(log.Contains("Asset/assettests.TuningAsset: field \"waves\"")) << log.Text();
    }
    // Two failed loads have run by now, and Init must not have been called for either.
    EXPECT_EQ(assettests::g_inits, 0);
    content.Write("Asset/assettests.TuningAsset", R"({"waves": 3})");
    ASSERT_NE(TuningAsset::Instance(), nullptr) << "the next access loads it";
    EXPECT_EQ(TuningAsset::Instance()->waves, 3);
    EXPECT_EQ(assettests::g_inits, 1);
}

class RoleCategoryTest : public ::testing::Test {
protected:
    void SetUp() override { RoleCategoryAsset::Unload(); }
    void TearDown() override { RoleCategoryAsset::Unload(); }
};

TEST_F(RoleCategoryTest, FirstConfigurationInListOrderWins) {
    testing_content::ContentDir content;
    // Barracks appears under Tower and under Hero, and Hero has two entries. List order settles
    // the first overlap, so Barracks counts as Tower, while Dante still counts as Hero through the
    // third entry.
    content.Write("Asset/RoleCategoryAsset", R"({"roleCategory": [
        {"type": "Tower", "name": "Towers", "armyType": ["Cannon", "Barracks"]},
        {"type": "Hero", "name": "Heroes", "armyType": ["Zeus", "Barracks", "MoonGod"]},
        {"type": "Hero", "name": "Second heroes", "armyType": ["Dante"]}]})");
    RoleCategoryAsset* asset = RoleCategoryAsset::Instance();
    ASSERT_NE(asset, nullptr);
    struct Case {
        ArmyType kind;
        RoleCategory expected;
    };
    for (const Case& c :
         {Case{ArmyType::Barracks, RoleCategory::Tower}, Case{ArmyType::Zeus, RoleCategory::Hero},
          Case{ArmyType::Dante, RoleCategory::Hero}, Case{ArmyType::Infantry, RoleCategory::None}}) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        EXPECT_EQ(asset->IsRoleCategory(c.kind), c.expected);
    }
    EXPECT_EQ(asset->NameByRoleCategory(RoleCategory::Hero), "Heroes");
    EXPECT_EQ(asset->NameByRoleCategory(RoleCategory::Soldier), "");
    auto heroes = asset->GetAllArmyByRoleCategory(RoleCategory::Hero);
    // This list is the armyType of the first Hero entry as written. It still holds Barracks,
    // though IsRoleCategory answers Tower for it, and it leaves out Dante from the second Hero
    // entry, so the two lookups need not agree.
    EXPECT_EQ(heroes, (std::vector<ArmyType>{ArmyType::Zeus, ArmyType::Barracks, ArmyType::MoonGod}));
    heroes.clear();
    EXPECT_EQ(asset->GetAllArmyByRoleCategory(RoleCategory::Hero).size(), 3u) << "callers get their own list";
    EXPECT_TRUE(asset->GetAllArmyByRoleCategory(RoleCategory::Soldier).empty());
}

TEST_F(RoleCategoryTest, ShippedCategoriesCoverEveryHeroTowerAndSoldier) {
    RoleCategoryAsset* asset = RoleCategoryAsset::Instance();
    ASSERT_NE(asset, nullptr);
    auto heroes = asset->GetAllArmyByRoleCategory(RoleCategory::Hero);
    EXPECT_EQ(heroes.size(), 13u);
    for (const auto& entry : kArmyTypeNames) {
        int id = static_cast<int>(entry.value);
        // The narrow ranges are tested first, so the wide last one covers what is left: 30001 is a
        // Hero, 10001 a Tower, 20001 and 40001 are Soldiers, and 50000 or more gives None.
        RoleCategory expected = id > 30000 && id < 40000   ? RoleCategory::Hero
                                : id > 10000 && id < 20000 ? RoleCategory::Tower
                                : id > 20000 && id < 50000 ? RoleCategory::Soldier
                                                           : RoleCategory::None;
        SCOPED_TRACE(std::string(entry.name));
        EXPECT_EQ(asset->IsRoleCategory(static_cast<ArmyType>(id)), expected);
    }
}

class EffectCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        EffectCacheAsset::Unload();
        EffectCacheAsset::EffectPool::Clear(true);
    }
    void TearDown() override {
        EffectCacheAsset::Unload();
        EffectCacheAsset::EffectPool::Clear(true);
    }
};

TEST_F(EffectCacheTest, EffectsArePooledByNameAndRecycleThemselves) {
    testing_content::ContentDir content;
    engine::World world;
    content.Write("Prefabs/Effects/Spark",
                  R"({"name": "Spark", "components": [{"type": "SpriteRenderer"}]})");
    content.Write("Asset/EffectCacheAsset",
                  R"({"effectConfigs": [{"name": "Spark", "prefab": "Prefabs/Effects/Spark"}]})");
    EffectCacheAsset* cache = EffectCacheAsset::Instance();
    ASSERT_NE(cache, nullptr);
    EXPECT_TRUE(EffectCacheAsset::EffectPool::HasObjectPrefab("Spark")) << "Init registers every template";
    EXPECT_EQ(cache->PopEffect("Unknown"), nullptr);

    // Two pops without a return in between must give two objects. Then spark goes back through its
    // own EffectRecycle, which deactivates it, and the next pop reactivates the same object; other
    // goes back through PushEffect and is likewise the next one out.
    GameObject* spark = cache->PopEffect("Spark");
    ASSERT_NE(spark, nullptr);
    GameObject* other = cache->PopEffect("Spark");
    EXPECT_NE(other, spark) << "an effect in use is not handed out again";
    auto* recycle = spark->GetComponent<EffectRecycle>();
    ASSERT_NE(recycle, nullptr);
    recycle->Recycle();
    EXPECT_FALSE(spark->activeSelf());
    EXPECT_EQ(cache->PopEffect("Spark"), spark) << "a recycled effect is taken again";
    EXPECT_TRUE(spark->activeSelf());
    cache->PushEffect("Spark", other);
    EXPECT_EQ(cache->PopEffect("Spark"), other);
}

TEST_F(EffectCacheTest, ShippedCacheNamesEveryBattleEffect) {
    EffectCacheAsset* cache = EffectCacheAsset::Instance();
    ASSERT_NE(cache, nullptr);
    // Each name serves twice, as the pool key and as the last part of the prefab path, so
    // IceEffect must map to Prefabs/Effects/IceEffect.
    const char* names[] = {"Injured_KnifeLight_Effect",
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
                           "KillCoinEffect"};
    for (const char* n : names) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(EffectCacheAsset::EffectPool::HasObjectPrefab(n));
        EXPECT_EQ(EffectCacheAsset::EffectPool::GetObjectPrefab(n).path(),
                  std::string("Prefabs/Effects/") + n);
    }
}

TEST(StateResRefTest, ResourcesByNameAndType) {
    testing_content::ContentDir content;
    engine::World world;
    content.Write("Prefabs/Bar", R"({"name": "Bar", "components": [{"type": "StateResRef", "fields": {
        "stateTag": "bar",
        "datas": [{"name": "cd_bg", "obj": {"sprite": "bar_bg"}},
                  {"name": "enemy", "obj": {"material": "enemy"}},
                  {"name": "cd_bg", "obj": {"sprite": "bar_bg_2"}}]}}]})");
    GameObject* bar = engine::Instantiate("Prefabs/Bar");
    ASSERT_NE(bar, nullptr) << engine::Template::LastError();
    auto* refs = bar->GetComponent<StateResRef>();
    EXPECT_EQ(refs->StateTag(), "bar");
    // Starts after the instantiation, so the emptiness check below concerns the Get calls alone.
    // The wrong-type lookup has to come last, since it is the one that logs.
    LogCapture log;
    auto bg = refs->Get<engine::Sprite>("cd_bg");
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->id(), "bar_bg_2") << "a later entry of the same name replaces an earlier one";
    EXPECT_EQ(refs->Get<engine::Material>("enemy"), engine::Material::Named("enemy"));
    EXPECT_EQ(refs->Get<engine::Sprite>("missing"), nullptr);
    EXPECT_TRUE(log.Messages().empty()) << "a missing name is quiet";
    EXPECT_EQ(refs->Get<engine::Material>("cd_bg"), nullptr);
    EXPECT_TRUE(log.Contains("StateResRef Get 类型错误，想要Material,拿到的却是Sprite")) << log.Text();
}
