#include <gtest/gtest.h>

#include "engine/template/Instantiate.h"
#include "game/camp/BuildingCtrl.h"
#include "game/player/CurrencyManager.h"
#include "game/screens/BattleCanvas.h"
#include "tests/game/battle/fixtures/BattleFixture.h"

namespace battle_test {
namespace {

// What a battle gave: a wall archer's attack and the coins one kill paid.
struct Outcome {
    float archerAtk = 0;
    int killCoins = 0;
    float mpSpeedRate = 0;
    bool townGone = false;
};

class TownBonusTest : public BattleTest {
protected:
    // The same battle, with or without a town holding the archer guardhouse, the market and the blue crystal.
    Outcome Play(bool withTown) {
        PlayerData& record = *PlayerDataManager::Instance().playerData;
        int pos = 101;
        for (TileData& b : record.buildings) {
            const bool placed = withTown && (b.buildingType == BuildingType::Guardhouse_Archer ||
                                             b.buildingType == BuildingType::Market ||
                                             b.buildingType == BuildingType::MysteriousCrystal_Blue);
            b.lv = placed ? 1 : (b.buildingType == BuildingType::GoldMine ? b.lv : 0);
            if (b.buildingType != BuildingType::GoldMine)
                b.pos = placed ? pos++ : -1;
        }
        // The camp's town stays behind, inactive, when the battle is added over it.
        engine::GameObject* town = engine::Instantiate("Prefabs/Town");
        Frames(2);
        town->SetActive(false);
        LoadBattle({Wave(1, {20001, "FixtureFoot", 50, 0, 10}, 0)});
        Outcome o;
        EXPECT_TRUE(RunUntil([&] { return battle->startBattle; }, 2));
        Frames(1);
        o.townGone = !BuildingCtrl::hasIns();
        std::vector<SoldierBase*> archers = battle->WallArchers();
        EXPECT_FALSE(archers.empty());
        if (!archers.empty())
            o.archerAtk = archers.front()->battleData.atk;
        o.mpSpeedRate = BattleCanvas::Instance()->mpSpeedRate;
        EXPECT_TRUE(RunUntil([&] { return battle->enemiesCreated == 1; }, 5));
        Frames(2);
        const int before = CurrencyManager::Instance().Coins();
        for (SoldierBase* s : LiveEnemies())
            Kill(s);
        Frames(2);
        o.killCoins = CurrencyManager::Instance().Coins() - before;
        world_ = std::make_unique<engine::World>();
        engine::GameObject::Create("timers")->AddComponent<TimerMono>();
        return o;
    }
};

TEST_F(TownBonusTest, TheArcherGuardhouseAndTheMarketRaiseArcherDamageAndKillCoins) {
    const Outcome without = Play(false);
    const Outcome with = Play(true);
    ASSERT_GT(without.archerAtk, 0);
    EXPECT_FLOAT_EQ(with.archerAtk, without.archerAtk * 1.3f);
    EXPECT_EQ(without.killCoins, 10);
    EXPECT_EQ(with.killCoins, 11);
    EXPECT_FLOAT_EQ(with.mpSpeedRate, without.mpSpeedRate + 0.2f);
    // The battle takes the town's bonuses and then ends the town; the camp is rebuilt on the way home.
    EXPECT_TRUE(with.townGone);
}

} // namespace
} // namespace battle_test
