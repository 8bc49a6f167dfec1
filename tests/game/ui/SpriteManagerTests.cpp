/*
 * Looks sprites up by id in the shared catalogue, first with small JSON assets written to a
 * temporary content folder and then with the game's own content. The instance stays loaded until
 * Unload, so the fixture drops it before and after each test, and a test has to write its asset
 * before it first asks for the instance. Expected values are mostly sprite ids, which tell a
 * direct hit from a fallback.
 */
#include <gtest/gtest.h>

#include "engine/template/ContentDir.h"
#include "game/ui/SpriteManager.h"
#include "support/LogCapture.h"

class SpriteManagerTest : public ::testing::Test {
protected:
    void SetUp() override { SpriteManager::Unload(); }
    void TearDown() override { SpriteManager::Unload(); }
    // Gives a null sprite a printable name, so a failed lookup shows as a mismatch instead of a
    // null access.
    static std::string Id(const SpriteManager::SpritePtr& s) { return s ? s->id() : "(none)"; }
};

TEST_F(SpriteManagerTest, LookupsAndTheirFallbacks) {
    testing_content::ContentDir content;
    content.Write("Asset/SpriteManager", R"({
      "headPairs": [{"spriteName": "30002", "sprite": "archon"}, {"spriteName": "30001", "sprite": "king"},
                    {"spriteName": "30002", "sprite": "archon_new"}],
      "buildingPairs": [{"spriteName": "101", "sprite": "mine"}],
      "talentIconsPairs": [{"spriteName": "1", "sprite": "talent_default"}, {"spriteName": "4", "sprite": "talent4"}],
      "coinIconPairs": [{"spriteName": "450", "sprite": "coins_small"}, {"spriteName": "1", "sprite": "coins"}],
      "gemIconPairs": [{"spriteName": "250", "sprite": "gems_small"}],
      "gearIcons": ["gear_locked", "gear_open"],
      "doubleSpeedIcons": ["x2", "x1"],
      "archerSprite": "archer"})");
    SpriteManager* sm = SpriteManager::Instance();
    ASSERT_NE(sm, nullptr);
    EXPECT_EQ(Id(sm->GetHeroIconById(30001)), "king");
    EXPECT_EQ(Id(sm->GetHeroIconById(30002)), "archon_new") << "a later pair replaces an earlier one";
    // First means list order, not lowest id: 30002 stands before 30001, and its duplicate replaced
    // the sprite but kept the place.
    EXPECT_EQ(Id(sm->GetHeroIconById(39999)), "archon_new") << "no portrait: the first portrait";
    EXPECT_EQ(Id(sm->GetBuildingIconById(108)), "mine");
    EXPECT_EQ(Id(sm->GetTalentIcon(4)), "talent4");
    EXPECT_EQ(Id(sm->GetTalentIcon(9)), "talent_default");
    EXPECT_EQ(Id(sm->GetCoinIcon(450)), "coins_small");
    // "coins" is second in its list, so this fallback does not go by position as the portrait one
    // does.
    EXPECT_EQ(Id(sm->GetCoinIcon(7)), "coins") << "no icon: the one named \"1\"";
    // True picks entry 0 of the two-entry list, false entry 1.
    EXPECT_EQ(Id(sm->GetGearIcon(true)), "gear_locked");
    EXPECT_EQ(Id(sm->GetGearIcon(false)), "gear_open");
    EXPECT_EQ(Id(sm->GetDoubleSpeedIcon(true)), "x2");
    EXPECT_EQ(Id(sm->archerSprite), "archer");
    {
        LogCapture log;
        EXPECT_EQ(sm->GetGemIcon(7), nullptr) << "neither the amount nor \"1\": nothing, and no crash";
        EXPECT_EQ(sm->GetSkillIcon(3), nullptr);
        EXPECT_TRUE(log.Contains("no gem pack icon named \"7\"")) << log.Text();
    }
    EXPECT_EQ(sm->GetBtnBgIcon(true), nullptr) << "an image the asset leaves out is none";
}

TEST_F(SpriteManagerTest, EmptyCatalogueGivesNothing) {
    testing_content::ContentDir content;
    content.Write("Asset/SpriteManager", "{}");
    SpriteManager* sm = SpriteManager::Instance();
    ASSERT_NE(sm, nullptr);
    // The instance loads even from an empty object; without pairs there is no first portrait to
    // fall back on.
    EXPECT_EQ(sm->GetHeroIconById(30001), nullptr);
    EXPECT_EQ(sm->GetBuildingIconById(101), nullptr);
}

TEST_F(SpriteManagerTest, ShippedCatalogueHasEveryHeroBuildingAndPack) {
    SpriteManager* sm = SpriteManager::Instance();
    ASSERT_NE(sm, nullptr) << "content/Asset/SpriteManager.json loads";
    // Comparing whole ids matters: an id absent from the catalogue would come back as the first
    // portrait, so a null check would miss it.
    for (int id = 30001; id <= 30013; ++id)
        EXPECT_EQ(Id(sm->GetHeroIconById(id)), "icons/hero/" + std::to_string(id));
    for (int id = 101; id <= 108; ++id)
        EXPECT_EQ(Id(sm->GetBuildingIconById(id)), "icons/building/" + std::to_string(id));
    for (int gems : {250, 500, 1100, 3000, 4500, 6500})
        EXPECT_EQ(Id(sm->GetGemIcon(gems)), "icons/gem/" + std::to_string(gems));
    for (int coins : {450, 4500, 45000})
        EXPECT_EQ(Id(sm->GetCoinIcon(coins)), "icons/coin/" + std::to_string(coins));
    for (bool state : {true, false}) {
        EXPECT_NE(sm->GetTalentBg(state), nullptr);
        EXPECT_NE(sm->GetInoutIcon(state), nullptr);
        EXPECT_NE(sm->GetContractsIcon(state), nullptr);
    }
    EXPECT_NE(sm->GetHeroIconById(30001)->size().x, 0) << "sizes come with the ids";
}
