#pragma once
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/battle/HeroSkillInfo.h"
#include "game/battle/UnitCoreFixture.h"
#include "game/data/HeroSkillModel.h"
#include "game/data/SoldierModel.h"
#include "game/player/TableRows.h"
#include "game/ui/BloodStrand.h"

// Hero battles for the skill tests: a skill table bound in code, heroes made from a model that names their
// skill, cooldown bars as the deployment grid gives them, and a mana pool the test holds.
namespace heroskill_test {

using namespace unitcore_test;

inline HeroSkillModel SkillRow(int id, float mpCost, float value, float subValue = 0) {
    HeroSkillModel m;
    m.id = id;
    m.name = "skill" + std::to_string(id);
    m.cd = static_cast<int>(mpCost);
    m.startMpCost = mpCost;
    m.startValue = value;
    m.valueMax = 1000;
    m.startSubValue = subValue;
    m.subValueMax = 1000;
    return m;
}

class HeroSkillTest : public UnitCoreTest {
protected:
    void SetUp() override {
        UnitCoreTest::SetUp();
        UnitHooks::currentMp = [this] { return mp; };
        UnitHooks::spendMp = [this](float c) { mp = std::max(0.0f, mp - c); };
        UnitHooks::showTip = [this](const std::string& t) { tips.push_back(t); };
    }
    void TearDown() override {
        testutil::Unbind<Tessel::Table::Table<HeroSkillModel>>();
        UnitCoreTest::TearDown();
    }

    // The skill table of the test.
    void BindSkills(const std::vector<HeroSkillModel>& rows) {
        testutil::BindRows<Tessel::Table::Table<HeroSkillModel>>(rows);
    }

    // A player-side hero of kind T whose model names skill `id` (the hero's id), with a recording adapter and
    // a bar; not started.
    template <typename T> T* Hero(UnitSpec spec, RecordingAnim** adapter = nullptr, int level = 1) {
        spec.enemy = false;
        engine::GameObject* go = engine::GameObject::Create("hero" + std::to_string(spec.id));
        go->transform()->SetPosition(spec.pos);
        engine::GameObject* child = engine::GameObject::Create("anim");
        child->transform()->SetParent(go->transform(), false);
        auto* a = child->AddComponent<RecordingAnim>();
        engine::GameObject* barGo = engine::GameObject::Create("bar");
        barGo->transform()->SetParent(go->transform(), false);
        auto* bar = barGo->AddComponent<BloodStrand>();
        T* unit = go->AddComponent<T>();
        a->hero = unit;
        unit->bloodStrand = bar;
        auto model = std::make_shared<SoldierModel>();
        model->id = spec.id;
        model->skillId = spec.id;
        model->runSpeed = 2;
        SoldierData data;
        data.heroId = spec.id;
        data.heroLv = level;
        data.soldierModel = model;
        data.battleData =
            BattleData{spec.hp, spec.hp, spec.atk, spec.atkRange, spec.atkSpeed, spec.defense, 1};
        unit->InitData(data, false, false);
        if (adapter)
            *adapter = a;
        return unit;
    }

    // Starts a hero as a deployment position does: the start, then a full cooldown bar of its mana cost.
    static void Place(SoldierBase* hero) {
        hero->StartBattle();
        hero->Bar()->Init(hero->MpCost(), false, true);
    }

    // An enemy enrolled in the computer's side list.
    SoldierBase* Enemy(UnitSpec spec, const std::string& name = "enemy") {
        spec.enemy = true;
        SoldierBase* e = Make(spec, name);
        e->isTarget = true;
        e->StartBattle();
        return e;
    }

    float mp = 100;
    std::vector<std::string> tips;
};

} // namespace heroskill_test
