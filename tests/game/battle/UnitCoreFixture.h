#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/app/GameTimer.h"
#include "game/app/TimerMono.h"
#include "game/battle/AnimHeroBase.h"
#include "game/battle/BattleManager.h"
#include "game/battle/SoldierAnimBase.h"
#include "game/battle/SoldierBase.h"
#include "game/battle/UnitHooks.h"

// Small fixture battles for the unit core: a world with a fixed step and seed, a battle controller that
// records its deaths, and units placed by hand with the numbers a test needs.
namespace unitcore_test {

// Records what the unit logic asks of its animation; walking is allowed unless a test says otherwise.
class RecordingAnim : public SoldierAnimBase {
public:
    std::vector<std::string> requests;
    bool canMove = true;
    float speed = 1;
    engine::Ref<SoldierBase> hero;

    SoldierBase* Hero() const override { return hero.get(); }
    float AnimatorSpeed() const override { return speed; }
    void SetAnimatorSpeed(float v) override { speed = v; }
    bool CanMove() override { return canMove; }
    void Run() override { requests.push_back("Run"); }
    void Idle() override { requests.push_back("Idle"); }
    void ReleaseSkill(int i) override { requests.push_back("ReleaseSkill" + std::to_string(i)); }
    void Attack() override { requests.push_back("Attack"); }
    void Win() override { requests.push_back("Win"); }
    void Loser() override { requests.push_back("Loser"); }
    void Die() override { requests.push_back("Die"); }
    void Injured() override { requests.push_back("Injured"); }
    void OtherAnim(int i) override { requests.push_back("Other" + std::to_string(i)); }
    void Sleep() override { requests.push_back("Sleep"); }
    void AwakeFromSleep() override { requests.push_back("AwakeFromSleep"); }
};

// The base battle controller, counting the units handed over at death.
class RecordingBattle : public BattleManager {
public:
    std::vector<SoldierBase*> died;
    void OnDie(SoldierBase* soldier) override {
        died.push_back(soldier);
        BattleManager::OnDie(soldier);
    }
};

struct UnitSpec {
    int id = 20001;
    bool enemy = true;
    engine::Vector3 pos{};
    float hp = 100;
    float atk = 10;
    float atkRange = 1;
    float atkSpeed = 1;
    float defense = 0;
};

class UnitCoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameTimer::Timer::ResetForTests();
        UnitHooks::Clear();
        engine::Random::InitState(12345);
        engine::GameObject::Create("timers")->AddComponent<TimerMono>();
        battle = engine::GameObject::Create("battle")->AddComponent<RecordingBattle>();
    }
    void TearDown() override {
        UnitHooks::Clear();
        GameTimer::Timer::ResetForTests();
    }

    // A unit of kind T placed at spec.pos with spec's numbers, initialised but not started.
    template <typename T = SoldierBase> T* Make(const UnitSpec& spec, const std::string& name = "unit") {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetPosition(spec.pos);
        T* unit = go->AddComponent<T>();
        SoldierData data;
        data.heroId = spec.id;
        data.heroLv = 1;
        data.battleData =
            BattleData{spec.hp, spec.hp, spec.atk, spec.atkRange, spec.atkSpeed, spec.defense, 1};
        unit->InitData(data, spec.enemy, false);
        return unit;
    }

    // A unit with a recording adapter child.
    template <typename T = SoldierBase>
    T* MakeAnimated(const UnitSpec& spec, RecordingAnim** adapter, const std::string& name = "unit") {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetPosition(spec.pos);
        engine::GameObject* child = engine::GameObject::Create(name + "_anim");
        child->transform()->SetParent(go->transform(), false);
        auto* a = child->AddComponent<RecordingAnim>();
        T* unit = go->AddComponent<T>();
        a->hero = unit;
        SoldierData data;
        data.heroId = spec.id;
        data.heroLv = 1;
        data.battleData =
            BattleData{spec.hp, spec.hp, spec.atk, spec.atkRange, spec.atkSpeed, spec.defense, 1};
        unit->InitData(data, spec.enemy, false);
        if (adapter)
            *adapter = a;
        return unit;
    }

    // A valid record of atk from attacker (no crit).
    static Damage Hit(SoldierBase* attacker, float atk) {
        Damage d;
        d.valid = true;
        d.damageRole = attacker;
        d.damageSource = attacker ? attacker->gameObject() : nullptr;
        d.atk = atk;
        return d;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Step(engine::World::kFixedStep);
    }

    engine::World world;
    RecordingBattle* battle = nullptr;
};

} // namespace unitcore_test
