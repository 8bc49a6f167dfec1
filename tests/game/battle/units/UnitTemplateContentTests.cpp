// Every unit the shipped levels create and every unit kind the player can own has a template that makes a
// working unit of that kind.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/template/Instantiate.h"
#include "engine/template/Template.h"
#include "game/battle/AnimHeroAnim.h"
#include "game/battle/ShooterAnimHero.h"
#include "game/battle/units/ArcherHero.h"
#include "game/battle/units/BombGoblinSoldier.h"
#include "game/battle/units/BurrowSoldier.h"
#include "game/battle/units/CatapultSoldier.h"
#include "game/battle/units/InfantryHero.h"
#include "game/battle/units/OgreHero.h"
#include "game/battle/units/SoulHunterBoss.h"
#include "game/battle/units/ThunderKing.h"
#include "game/battle/units/ThunderKingSummon.h"
#include "game/battle/units/UnitKinds.h"
#include "game/battle/units/WallArcherHero.h"
#include "game/data/IDS.h"
#include "game/data/LevelDataModel.h"
#include "game/data/SoldierData.h"
#include "game/data/StateResRef.h"
#include "game/data/TableBindings.h"
#include "game/data/TableFixture.h"
#include "game/player/PlayerData.h"
#include "game/ui/BloodStrand.h"
#include "support/LogCapture.h"

using Tessel::Table::Table;

namespace {

const std::string kContent = CD_CONTENT_DIR;

// Sets up the real tables and the real templates together, so a table row and the template it
// names can be checked against each other. The tables are bound and the unit kinds registered
// before a test asks for a model or makes a unit.
class UnitTemplates : public data_tests::TableFixture {
protected:
    void SetUp() override {
        if (!std::filesystem::is_directory(kContent + "/Prefabs/Units"))
            GTEST_SKIP() << "no unit templates under " << kContent;
        data_tests::TableFixture::SetUp();
        engine::Application::SetContentPath(kContent);
        // Cleared after the path is set, so templates are read afresh from the shipped content.
        engine::Template::ClearCache();
        BindAllTables();
        UnitKinds::Register();
    }
    void TearDown() override {
        engine::Template::ClearCache();
        data_tests::TableFixture::TearDown();
    }

    // Unit id -> a level it is created at: every group of every level, and every kind of the new player's
    // record that fights on the field (not the wall and the towers, which are built by the castle), plus
    // the wall archers and the storm guard.
    static std::map<int, int> ReferencedUnits() {
        // emplace keeps the first entry for an id. A unit named at level 3 and later at level 5 is
        // checked at 3, and the level 1 given to the player's kinds below counts only if no level
        // names that unit.
        std::map<int, int> ids;
        for (const auto& level : Table<LevelDataModel>::Ins()->GetAllModel())
            for (const auto& group : level->data)
                ids.emplace(group.data.heroId, group.data.heroLv);
        PlayerData player;
        player.SetDefaultData();
        // Wall and towers are skipped here because they are not made from a unit template the way
        // field units are.
        for (const auto& h : player.heroes)
            if (!IDS::Wall(h.heroId) && !IDS::Tower(h.heroId))
                ids.emplace(h.heroId, 1);
        ids.emplace(IDS::wallArcher, 1);
        ids.emplace(50001, 1);
        return ids;
    }

    // Units made in the loops are destroyed through this world before the next one is made, so
    // they do not pile up during a test.
    engine::World world;
};

TEST_F(UnitTemplates, EveryReferencedUnitInstantiatesAsAUnitOfItsModel) {
    const auto ids = ReferencedUnits();
    // Guards against a pass on nothing: with empty tables the loop below would have almost no unit
    // to check.
    ASSERT_GT(ids.size(), 30u) << "the levels and the player record name fewer units than expected";
    for (const auto& [id, lv] : ids) {
        SCOPED_TRACE("unit " + std::to_string(id));
        auto model = Table<SoldierModel>::Ins()->GetModel(id);
        ASSERT_NE(model, nullptr) << "no unit table row";
        // Capture starts before the template is instantiated, so a message logged while the unit
        // is being made becomes a failure of that unit.
        LogCapture log;
        engine::GameObject* go = engine::Instantiate(UnitKinds::PrefabPath(*model));
        ASSERT_NE(go, nullptr) << engine::Template::LastError();
        for (const auto& m : log.Messages())
            ADD_FAILURE() << m;
        auto* unit = go->GetComponent<SoldierBase>();
        ASSERT_NE(unit, nullptr) << "the template's root carries no unit";
        // Set up as an enemy first and as the player's further down, on the same object, so the
        // test also shows that a second InitData replaces the skin of the first.
        unit->InitData(SoldierData(id, lv), true, false);
        ASSERT_NE(unit->soldierModel, nullptr);
        EXPECT_EQ(unit->soldierModel->id, id);
        EXPECT_NE(dynamic_cast<AnimHeroAnim*>(unit->Anim()), nullptr) << "no animator-driven adapter";
        ASSERT_NE(unit->Bar(), nullptr) << "no bar bound";
        // A freshly set up unit is at full health, so the bar's total has to equal the current hit
        // points.
        EXPECT_EQ(unit->Bar()->totalHp, unit->battleData.hp);
        EXPECT_TRUE(unit->body) << "no turning body";
        auto* sprite = go->GetComponentInChildren<engine::SpriteRenderer>();
        ASSERT_NE(sprite, nullptr);
        // The sprite name is built from the id: unit 20001 must show unit_20001.
        EXPECT_EQ(sprite->sprite(), "unit_" + std::to_string(id));
        auto* skin = go->GetComponentInChildren<StateResRef>();
        ASSERT_NE(skin, nullptr);
        EXPECT_EQ(skin->StateTag(), "MatSkin");
        // Both skins must be present in the template, whichever side the unit usually fights on,
        // since InitData picks one by side.
        EXPECT_NE(skin->Get<engine::Material>("enemy"), nullptr);
        EXPECT_NE(skin->Get<engine::Material>("hero"), nullptr);
        ASSERT_NE(sprite->sharedMaterial(), nullptr) << "the enemy skin was not put on the body";
        EXPECT_EQ(sprite->sharedMaterial()->name(), "enemy");
        // From here on the unit is set up for the player's side, and the checks below read it in
        // that state.
        unit->InitData(SoldierData(id, lv), false, false);
        ASSERT_NE(sprite->sharedMaterial(), nullptr);
        EXPECT_EQ(sprite->sharedMaterial()->name(), "hero") << "the player's side wears the hero skin";
        // A unit that aims needs a body to aim at; the catapult's is a box.
        if (id == 20003) {
            EXPECT_NE(go->GetComponent<engine::BoxCollider>(), nullptr);
            // Without a box the radius would be 0, a mere point, so attackers would aim at the
            // catapult's middle instead of its rim.
            EXPECT_GT(unit->radius(), 0);
        } else {
            auto* capsule = go->GetComponent<engine::CapsuleCollider>();
            ASSERT_NE(capsule, nullptr);
            // The unit must refer to this very capsule. A second collider elsewhere in the
            // template would give it another body than the one on its root.
            EXPECT_EQ(unit->collider.get(), capsule);
            // The aim point has to lie above the feet, or shots would go at the ground.
            EXPECT_GT(unit->center().y, go->transform()->position().y);
        }
        // Heroes and wall archers stand on the wall; everything else walks at its table speed.
        auto* agent = go->GetComponent<engine::NavMeshAgent>();
        // These units hold their place on the wall, so an agent on them is an error just as a
        // missing one is on a walker.
        if (IDS::Hero(id) || IDS::WallArcher(id)) {
            EXPECT_EQ(agent, nullptr);
            EXPECT_EQ(unit->unitType, AttackUnitType::WallUp);
        } else {
            ASSERT_NE(agent, nullptr);
            EXPECT_FLOAT_EQ(agent->speed(), model->runSpeed);
            EXPECT_TRUE(unit->isTarget) << "enemies must be choosable by the castle's side";
        }
        // Chosen by class and not by a list of ids, so a new shooting unit is covered as soon as a
        // level or the player's record names it.
        if (auto* shooter = dynamic_cast<ShooterAnimHero*>(unit)) {
            EXPECT_TRUE(shooter->bulletPoint) << "a shooter needs a launch point";
            EXPECT_FALSE(shooter->bullet.empty()) << "a shooter needs a projectile";
        }
        world.DestroyImmediate(go);
    }
}

TEST_F(UnitTemplates, KindsWithRulesOfTheirOwnGetTheirClass) {
    // Pairs an id with a test of the class its template must carry. The lambdas capture nothing,
    // which is what lets them convert to plain function pointers.
    struct Case {
        int id;
        bool (*isKind)(SoldierBase*);
    };
    const Case cases[] = {
        {20001, [](SoldierBase* s) { return dynamic_cast<InfantryHero*>(s) != nullptr; }},
        {20003, [](SoldierBase* s) { return dynamic_cast<CatapultSoldier*>(s) != nullptr; }},
        {20007, [](SoldierBase* s) { return dynamic_cast<OgreHero*>(s) != nullptr; }},
        {20009, [](SoldierBase* s) { return dynamic_cast<ArcherHero*>(s) != nullptr; }},
        {20011, [](SoldierBase* s) { return dynamic_cast<BombGoblinSoldier*>(s) != nullptr; }},
        {20020, [](SoldierBase* s) { return dynamic_cast<BurrowSoldier*>(s) != nullptr; }},
        {40001, [](SoldierBase* s) { return dynamic_cast<SoulHunterBoss*>(s) != nullptr; }},
        {30001, [](SoldierBase* s) { return dynamic_cast<ThunderKing*>(s) != nullptr; }},
        {50001, [](SoldierBase* s) { return dynamic_cast<ThunderKingSummon*>(s) != nullptr; }},
        {2, [](SoldierBase* s) { return dynamic_cast<WallArcherHero*>(s) != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("unit " + std::to_string(c.id));
        auto model = Table<SoldierModel>::Ins()->GetModel(c.id);
        ASSERT_NE(model, nullptr);
        engine::GameObject* go = engine::Instantiate(UnitKinds::PrefabPath(*model));
        ASSERT_NE(go, nullptr) << engine::Template::LastError();
        // A dynamic_cast of null gives null, so a template without any unit fails this check
        // instead of crashing. A class derived from the expected one would pass as well.
        EXPECT_TRUE(c.isKind(go->GetComponent<SoldierBase>()));
        world.DestroyImmediate(go);
    }
    // These two are fetched by template name, and InitData is not called, so the values read are
    // the ones the unit has straight after it is made.
    auto* flyer = engine::Instantiate(UnitKinds::PrefabPath("WingedDemon"));
    ASSERT_NE(flyer, nullptr);
    EXPECT_EQ(flyer->GetComponent<SoldierBase>()->unitType, AttackUnitType::Fly);
    auto* bomb = engine::Instantiate(UnitKinds::PrefabPath("BombGoblin"));
    ASSERT_NE(bomb, nullptr);
    // The goblin vanishes in its blast, so it must not be marked as having a death animation to
    // play.
    EXPECT_FALSE(bomb->GetComponent<SoldierBase>()->hasDieAni);
}

// What the unit logic asks of every unit controller: the hit frame, the paced attack cycle, the stagger
// sub-machine and the end-of-battle and death states.
TEST_F(UnitTemplates, UnitControllersCarryTheHitFrameAndTheStatesTheUnitsUse) {
    // The extension is cut off because controllers are loaded by a path without one. The set also
    // merges files that share a stem and gives a fixed order whatever order the directory is
    // listed in.
    std::set<std::string> controllers;
    for (const auto& entry : std::filesystem::directory_iterator(kContent + "/Animators/Units"))
        controllers.insert("Animators/Units/" + entry.path().stem().string());
    // An empty folder would let the loop below pass without checking a single controller.
    ASSERT_FALSE(controllers.empty());
    for (const std::string& path : controllers) {
        SCOPED_TRACE(path);
        auto c = engine::AnimatorController::Load(path);
        ASSERT_NE(c, nullptr);
        // FindParameter gives a negative index when the name is unknown, so 0 is already a valid
        // hit.
        for (const char* p : {"State", "RigidEnum", "AtkIdle", "Win", "Loser", "Die"})
            EXPECT_GE(c->FindParameter(engine::Animator::StringToHash(p)), 0) << p;
        const auto& states = c->layers.at(0).states;
        // Returns null for an unknown state. The pointer leads into the controller's own list, so
        // it is good only while the controller is held.
        auto state = [&](const std::string& name) -> const engine::AnimatorStateDef* {
            int i = c->FindState(0, name);
            return i < 0 ? nullptr : &states[static_cast<size_t>(i)];
        };
        for (const char* s : {"Run", "Win", "Loser", "Die", "Base Layer.Rigid.EntryState"})
            EXPECT_NE(state(s), nullptr) << s;
        const auto* attack = state("Attack");
        ASSERT_NE(attack, nullptr);
        int hits = 0;
        for (const auto& e : attack->clip.events)
            hits += e.functionName == "FrameCallback" && e.stringParameter == "Attack";
        EXPECT_EQ(hits, 1) << "one hit per attack clip";
        EXPECT_NE(std::find(attack->behaviours.begin(), attack->behaviours.end(), "AnimStateListener"),
                  attack->behaviours.end());
        // One Idle state with the pause behaviour is enough. The |= keeps a match once found, so
        // later states without it do not undo it.
        bool paced = false;
        for (const auto& s : states)
            paced |= s.tag == "Idle" && std::find(s.behaviours.begin(), s.behaviours.end(), "AtkIdleState") !=
                                            s.behaviours.end();
        EXPECT_TRUE(paced) << "no attack pause";
        // Every state tagged Rigid is checked, not just the entry state. A controller with no such
        // tag passes this loop, so the lookup of the entry state above is what proves the stagger
        // part exists.
        for (const auto& s : states) {
            if (s.tag != "Rigid")
                continue;
            EXPECT_NE(std::find(s.behaviours.begin(), s.behaviours.end(), "AnimStateListener"),
                      s.behaviours.end())
                << s.fullPath << " would never end its stagger";
        }
    }
}

} // namespace
