#include <gtest/gtest.h>

#include "game/battle/SoldierPosMagr.h"
#include "game/battle/SoldierPosMono.h"
#include "game/player/AttributeManager.h"
#include "tests/game/battle/fixtures/BattleFixture.h"

namespace battle_test {
namespace {

// Talents and gear from the shipped attribute table.
constexpr int kHeroism = 3;       // talent: heroes' damage, 0.03 a level
constexpr int kOakLongbow = 101;  // weapon: wall archers' damage, 0.1 at level 1
constexpr int kIronBulwark = 201; // gear: the wall's hit points, 1000 at level 1

// What the battle made of the player's units as it started.
struct Outcome {
    float heroAtk = 0;
    float archerAtk = 0;
    float wallMaxHp = 0;
};

class TalentGearBonusTest : public BattleTest {
protected:
    Outcome Play() {
        LoadBattle({Wave(1, {20001, "FixtureFoot", 50, 0, 10}, 30)});
        Outcome o;
        EXPECT_TRUE(RunUntil([&] { return battle->startBattle; }, 2));
        Frames(1);
        // The new player's first hero stands on position 1.
        SoldierPosMono* one = SoldierPosMagr::Instance()->GetMono(1);
        SoldierBase* hero = one ? one->Soldier() : nullptr;
        EXPECT_NE(hero, nullptr);
        if (hero)
            o.heroAtk = hero->battleData.atk;
        const std::vector<SoldierBase*> archers = battle->WallArchers();
        EXPECT_FALSE(archers.empty());
        if (!archers.empty())
            o.archerAtk = archers.front()->battleData.atk;
        if (SoldierBase* wall = battle->wallBuilding.get())
            o.wallMaxHp = wall->battleData.maxHp;
        world_ = std::make_unique<engine::World>();
        engine::GameObject::Create("timers")->AddComponent<TimerMono>();
        return o;
    }
};

TEST_F(TalentGearBonusTest, ATalentAndWornGearChangeTheUnitsTheyNameAndGearInTheBagDoesNot) {
    const Outcome plain = Play();
    ASSERT_GT(plain.heroAtk, 0);
    ASSERT_GT(plain.archerAtk, 0);
    ASSERT_GT(plain.wallMaxHp, 0);

    // Heroism at level 3; the longbow and the bulwark bought but still in the bag.
    AttributeManager::Instance().UpgradeTalent(kHeroism);
    AttributeManager::Instance().UpgradeTalent(kHeroism);
    AttributeManager::Instance().UpgradeTalent(kHeroism);
    AttributeManager::Instance().UpgradeGear(kOakLongbow);
    AttributeManager::Instance().UpgradeGear(kIronBulwark);
    const Outcome bagged = Play();
    EXPECT_FLOAT_EQ(bagged.heroAtk, plain.heroAtk * 1.09f);
    EXPECT_FLOAT_EQ(bagged.archerAtk, plain.archerAtk);
    EXPECT_FLOAT_EQ(bagged.wallMaxHp, plain.wallMaxHp);

    AttributeManager::Instance().EquipGear(kOakLongbow, 0);
    AttributeManager::Instance().EquipGear(kIronBulwark, 1);
    const Outcome worn = Play();
    EXPECT_FLOAT_EQ(worn.heroAtk, plain.heroAtk * 1.09f);
    EXPECT_FLOAT_EQ(worn.archerAtk, plain.archerAtk * 1.1f);
    EXPECT_FLOAT_EQ(worn.wallMaxHp, plain.wallMaxHp + 1000);
}

} // namespace
} // namespace battle_test
