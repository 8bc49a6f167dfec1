#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/io/TempDataDir.h"
#include "engine/physics/BoxCollider.h"
#include "engine/template/ContentDir.h"
#include "engine/template/TypeRegistry.h"
#include "game/app/GameTimer.h"
#include "game/app/TimerMono.h"
#include "game/battle/BattleManager.h"
#include "game/battle/GameEffectManager.h"
#include "game/battle/SoldierBase.h"
#include "game/battle/UnitHooks.h"
#include "game/battle/WallBuilding.h"
#include "game/data/SoldierAttStepModel.h"
#include "game/data/SoldierModel.h"
#include "game/data/Table.h"
#include "game/data/Table_SoldierAttribute.h"
#include "game/data/WallBuildingModel.h"
#include "game/player/TableRows.h"
#include "game/ui/BloodStrand.h"

// Small battles for the buildings, projectiles and effects: a world stepped at the fixed rate with a fixed
// seed, a fresh data directory, fixture tables and a throw-away content folder holding a plain unit
// template that stands in for the wall archers and the archer tower's archers.
namespace building_test {

// The base controller with the defend battle's result rule: the wall's death loses, the last enemy's wins.
class RecordingBattle : public BattleManager {
public:
    std::vector<SoldierBase*> died;
    std::vector<bool> results;
    void OnDie(SoldierBase* soldier) override {
        died.push_back(soldier);
        BattleManager::OnDie(soldier);
        if (soldier == wallBuilding.get())
            GameOver(false, false, false);
    }
    void GameOver(bool win, bool isBossLevel, bool isAttack) override {
        results.push_back(win);
        BattleManager::GameOver(win, isBossLevel, isAttack);
    }
    void BroadcastOver(bool playerWin) override {
        if (SoldierBase* wall = wallBuilding.get())
            wall->GameOver(playerWin);
    }
};

// Wall archer attack by level: 10 at the formula's level 1, +1.5 a level.
inline float ArcherAtk(int row) {
    return 10 + 1.5f * static_cast<float>(row - 1);
}

class BuildingTest : public testutil::TempDataDir {
protected:
    void SetUp() override {
        testutil::TempDataDir::SetUp();
        GameTimer::Timer::ResetForTests();
        UnitHooks::Clear();
        WallBuilding::SetHeight(0);
        engine::RegisterComponent<SoldierBase>("SoldierBase");
        engine::Random::InitState(2024);
        content.Write("Prefabs/Units/TestArcher",
                      R"({"name": "TestArcher", "components": [{"type": "SoldierBase"}]})");
        SoldierModel wall;
        wall.id = 1;
        wall.prefab = "Wall";
        SoldierModel wallArcher;
        wallArcher.id = 2;
        wallArcher.prefab = "TestArcher";
        wallArcher.atkRange = 14;
        SoldierModel archer;
        archer.id = 20009;
        archer.prefab = "TestArcher";
        archer.atkRange = 6;
        testutil::BindRows<Tessel::Table::Table<SoldierModel>>(
            std::vector<SoldierModel>{wall, wallArcher, archer});
        std::vector<SoldierAttStepModel> rows;
        for (int lv = 1; lv <= 30; ++lv) {
            rows.push_back(Row(2, lv, 100 + lv, ArcherAtk(lv)));
            rows.push_back(Row(20009, lv, 50 + lv, 5 + lv));
        }
        rows.push_back(Row(1, 1, 1000, 0));
        testutil::BindRows<Tessel::Table::Table_SoldierAttribute>(rows);
        WallBuildingModel lv1;
        lv1.lv = 1;
        lv1.gridCount = 4;
        testutil::BindRows<Tessel::Table::Table<WallBuildingModel>>(std::vector<WallBuildingModel>{lv1});
        engine::GameObject::Create("timers")->AddComponent<TimerMono>();
        battle = engine::GameObject::Create("battle")->AddComponent<RecordingBattle>();
    }
    void TearDown() override {
        testutil::Unbind<Tessel::Table::Table<SoldierModel>>();
        testutil::Unbind<Tessel::Table::Table_SoldierAttribute>();
        testutil::Unbind<Tessel::Table::Table<WallBuildingModel>>();
        UnitHooks::Clear();
        GameTimer::Timer::ResetForTests();
        WallBuilding::SetHeight(0);
        testutil::TempDataDir::TearDown();
    }

    static SoldierAttStepModel Row(int id, int lv, float hp, float atk) {
        SoldierAttStepModel r;
        r.id = id;
        r.level = lv;
        r.hp = hp;
        r.atk = atk;
        return r;
    }

    // A building of kind T with a box footprint, its fields set by prepare before its creation callback.
    template <typename T>
    T* MakeBuilding(engine::Vector3 pos, engine::Vector3 boxSize, const std::function<void(T*)>& prepare = {},
                    const std::string& name = "building") {
        world.BeginAwakeBatch();
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetPosition(pos);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->SetSize(boxSize);
        box->SetCenter(engine::Vector3(0, boxSize.y / 2, 0));
        T* b = go->AddComponent<T>();
        if (prepare)
            prepare(b);
        world.EndAwakeBatch();
        return b;
    }

    // A plain unit with the given numbers, initialised on its side but not started.
    SoldierBase* MakeUnit(int id, bool enemy, engine::Vector3 pos, float hp = 100, float atk = 10,
                          float atkRange = 1, const std::string& name = "unit") {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetPosition(pos);
        auto* u = go->AddComponent<SoldierBase>();
        SoldierData data;
        data.heroId = id;
        data.heroLv = 1;
        data.battleData = BattleData{hp, hp, atk, atkRange, 1, 0, 1};
        u->InitData(data, enemy, false);
        return u;
    }

    // An enemy that stands in the computer's side list.
    SoldierBase* MakeEnemy(engine::Vector3 pos, float hp = 100, int id = 20001) {
        SoldierBase* e = MakeUnit(id, true, pos, hp);
        e->isTarget = true;
        e->StartBattle();
        return e;
    }

    static SoldierData Data(int id, int lv, float hp, float atk, float atkRange, float atkSpeed) {
        SoldierData d;
        d.heroId = id;
        d.heroLv = lv;
        d.battleData = BattleData{hp, hp, atk, atkRange, atkSpeed, 0, 1};
        return d;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Step(engine::World::kFixedStep);
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }

    engine::World world;
    testing_content::ContentDir content;
    RecordingBattle* battle = nullptr;
};

} // namespace building_test
