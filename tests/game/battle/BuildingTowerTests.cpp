/*
 * Runs the towers, the barracks, the catapult and the city gate in a small stepped world.
 * MakeTower builds and initialises a tower, MakeEnemy puts targets on the other side, and Frames
 * or Seconds moves time on. Some tests let the tower find its target and shoot by itself. Others
 * set the state and call OnBallAttacked or FindLogic directly, to check one rule without waiting
 * for a flight. The gate tests play the shipped animator controller and call the trigger callbacks
 * by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

#include "BuildingTestFixture.h"
#include "engine/anim/Animator.h"
#include "game/app/AppEvent.h"
#include "game/app/Reg.h"
#include "game/battle/ArcherTowerBuilding.h"
#include "game/battle/BarracksBuilding.h"
#include "game/battle/Bullet.h"
#include "game/battle/BulletEmitter.h"
#include "game/battle/CannonBuilding.h"
#include "game/battle/CatapultDefenseBuilding.h"
#include "game/battle/CityGate.h"
#include "game/battle/IceBuff.h"
#include "game/battle/MagicTowerIce.h"
#include "game/data/HeroSkillModel.h"
#include "game/data/IDS.h"

using namespace building_test;
using engine::Vector3;

namespace {

// Used both to write the template and as the towers' bullet field, so the two cannot drift apart.
constexpr const char* kBullet = "Prefabs/TestBullet";

class TowerTest : public BuildingTest {
protected:
    void SetUp() override {
        BuildingTest::SetUp();
        content.Write(kBullet, R"({"name": "TestBullet", "components": [{"type": "Bullet"}]})");
    }

    // Returns a tower on the player's side with 500 health and an attack of 30, initialised but
    // not started. The attack of 30 is why a single hit on a default enemy leaves 70 of 100 health
    // in the tests below.
    template <typename T> T* MakeTower(Vector3 pos, float atkRange = 10, float atkSpeed = 1) {
        T* t = MakeBuilding<T>(pos, {1, 2, 1}, [](T* b) {
            // The bullet path is set before the creation callback runs. The check is made at
            // compile time, so building types without a bullet field can use this helper too.
            if constexpr (std::is_base_of_v<ShooterBuilding, T>)
                b->bullet = kBullet;
        });
        t->InitData(Data(10001, 1, 500, 30, atkRange, atkSpeed), false, false);
        return t;
    }

    // A projectile standing at a landing point.
    Bullet* BulletAt(Vector3 p) {
        Bullet* b = engine::GameObject::Create("ball")->AddComponent<Bullet>();
        b->transform()->SetPosition(p);
        return b;
    }
};

TEST_F(TowerTest, ACannonBallSplashesEveryEnemyWithinTwoUnitsButNotTheImps) {
    CannonBuilding* cannon = MakeTower<CannonBuilding>({0, 0, -10});
    cannon->StartBattle();
    // Set by hand, because a landing ball deals damage just while the tower is attacking. The end
    // of this test checks the other case.
    cannon->SetState(ERoleState::Attacking);
    // The ball lands 0.3 above the ground and the enemies stand at height 0, which is why -0.3 is
    // added to their positions.
    const Vector3 landing{0, 0.3f, 5};
    std::vector<SoldierBase*> near;
    // Three directions, in radians, on a circle of radius 1.9. With the height difference the
    // distance is about 1.92, still inside 2.
    for (float angle : {0.0f, 2.0f, 4.0f})
        near.push_back(MakeEnemy(landing + Vector3(1.9f * std::cos(angle), -0.3f, 1.9f * std::sin(angle))));
    SoldierBase* far = MakeEnemy(landing + Vector3(2.1f, -0.3f, 0));
    // Placed well inside the splash, so distance cannot be what spares it.
    SoldierBase* imp = MakeEnemy(landing + Vector3(0.5f, -0.3f, 0), 100, IDS::Demon);
    std::vector<std::pair<std::string, Vector3>> shown;
    // Returns no effect object, so the tower also has to cope with a null result. The cast gives
    // the lambda the return type it needs.
    UnitHooks::showEffect = [&](const std::string& name, Vector3 at, engine::Transform*, float) {
        shown.emplace_back(name, at);
        return static_cast<engine::Behaviour*>(nullptr);
    };
    // The Damage passed in is left at its defaults. The 30 lost comes from the tower's own attack.
    cannon->OnBallAttacked(BulletAt(landing), near[0], Damage{});
    for (SoldierBase* e : near)
        EXPECT_FLOAT_EQ(e->battleData.hp, 70) << "within the splash";
    EXPECT_FLOAT_EQ(far->battleData.hp, 100);
    EXPECT_FLOAT_EQ(imp->battleData.hp, 100) << "the flying imps are never splashed";
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown[0].first, "Catapult_attack");
    EXPECT_EQ(shown[0].second, Vector3(landing.x, 0.01f, landing.z)) << "the blast mark lies on the ground";

    cannon->SetState(ERoleState::FindTarget);
    cannon->OnBallAttacked(BulletAt(landing), near[0], Damage{});
    EXPECT_FLOAT_EQ(near[0]->battleData.hp, 70)
        << "a ball landing after the tower stopped attacking deals nothing";
}

TEST_F(TowerTest, ATowerWithoutAnimatorShootsOnItsOwnTimer) {
    CannonBuilding* cannon = MakeTower<CannonBuilding>({0, 0, 0}, 10, 1);
    SoldierBase* enemy = MakeEnemy({0, 0, 6});
    cannon->StartBattle();
    Frames(2);
    EXPECT_EQ(cannon->State(), ERoleState::Attacking);
    EXPECT_EQ(cannon->Enemy(), enemy);
    // 2 + 15 frames at 60 a second are about 0.28 seconds, just short of 0.3 of the one-second
    // interval. The 6 frames of the next wait bring it to about 0.38.
    Seconds(0.25f);
    // The emitter is created with the first shot, so its absence means that nothing has been
    // fired.
    EXPECT_FALSE(cannon->bulletEmitter) << "nothing is shot before 0.3 of the interval";
    Seconds(0.1f);
    ASSERT_TRUE(cannon->bulletEmitter);
    EXPECT_EQ(cannon->bulletEmitter->bullets().size(), 1u);
    // About 1.38 seconds in all: the first ball has landed and left the list, and the second shot,
    // due at about 1.3, has just been fired.
    Seconds(1.0f);
    EXPECT_LT(enemy->battleData.hp, 100) << "the ball arrived and splashed";
    EXPECT_EQ(cannon->bulletEmitter->bullets().size(), 1u) << "the second shot is in flight";
}

TEST_F(TowerTest, AnIceTowerFreezesAUnitOnlyOnce) {
    MagicTowerIce* ice = MakeTower<MagicTowerIce>({0, 0, 0});
    ice->StartBattle();
    ice->SetState(ERoleState::Attacking);
    SoldierBase* enemy = MakeEnemy({0, 0, 5});
    // The ice tower acts on the enemy it is given and works without a ball.
    ice->OnBallAttacked(nullptr, enemy, Damage{});
    EXPECT_FLOAT_EQ(enemy->battleData.hp, 70);
    ASSERT_EQ(enemy->GetBuffsByType<IIceBuffer>().size(), 1u);
    EXPECT_FLOAT_EQ(enemy->MoveSpeedRate(), 0.5f);
    // Longer than the two seconds of the freeze. The buff list is then empty but its key stays on
    // the unit, and that key blocks the second freeze.
    Seconds(2.5f);
    EXPECT_FLOAT_EQ(enemy->MoveSpeedRate(), 1.0f) << "the freeze wore off";
    ice->OnBallAttacked(nullptr, enemy, Damage{});
    EXPECT_TRUE(enemy->GetBuffsByType<IIceBuffer>().empty()) << "never frozen twice";
    EXPECT_FLOAT_EQ(enemy->MoveSpeedRate(), 1.0f);
}

TEST_F(TowerTest, BuildingsThatDoNotAttackNeverLookForTargets) {
    ArcherTowerBuilding* tower =
        MakeBuilding<ArcherTowerBuilding>({0, 0, 0}, {1, 2, 1}, [](ArcherTowerBuilding* t) {
            // The points must exist before InitData, which places one archer on each: two points,
            // two archers.
            for (int i = 0; i < 2; ++i) {
                engine::GameObject* p = engine::GameObject::Create("Point" + std::to_string(i));
                p->transform()->SetParent(t->transform(), false);
                p->transform()->SetLocalPosition(Vector3(static_cast<float>(i) - 0.5f, 2, 0));
                t->points.emplace_back(p->transform());
            }
        });
    tower->InitData(Data(10007, 3, 400, 25, 8, 1), false, false);
    ASSERT_EQ(tower->soldiers.size(), 2u);
    for (const auto& a : tower->soldiers) {
        EXPECT_EQ(a->soldierData.heroId, IDS::Archer);
        EXPECT_EQ(a->soldierData.heroLv, 3);
        EXPECT_FLOAT_EQ(a->battleData.atk, 25) << "the archers fight with the tower's numbers";
        EXPECT_EQ(a->transform()->localPosition(), Vector3::zero());
    }
    // Well within the range of 8, so the missing target below is not a matter of distance.
    MakeEnemy({0, 0, 3});
    tower->StartBattle();
    Frames(10);
    EXPECT_EQ(tower->State(), ERoleState::FindTarget);
    EXPECT_EQ(tower->Enemy(), nullptr);
    EXPECT_NE(tower->soldiers[0]->State(), ERoleState::None) << "its archers are started";

    tower->InitData(Data(10007, 4, 400, 25, 8, 1), false, true);
    // The fixture's table gives the archers an attack of 5 + level, so 9 at level 4. The first
    // InitData had handed down the tower's 25 instead.
    EXPECT_FLOAT_EQ(tower->soldiers[0]->battleData.atk, 9) << "a refresh gives the archers their own numbers";
    tower->GameOver(true);
    EXPECT_EQ(tower->soldiers[1]->State(), ERoleState::End);
}

TEST_F(TowerTest, TheBarracksRaisesTheCoinRateTwoFramesAfterTheStart) {
    HeroSkillModel skill;
    skill.id = 10006;
    skill.startValue = 0.25f;
    skill.valueAdd = 0.05f;
    skill.valueMax = 1;
    // Bound for this test alone. The fixture's TearDown does not know this table, so the last line
    // unbinds it, and the checks between are EXPECTs because a failed ASSERT would return before
    // that line.
    testutil::BindRows<Tessel::Table::Table<HeroSkillModel>>(std::vector<HeroSkillModel>{skill});
    SoldierModel model;
    model.id = 10006;
    model.skillId = 10006;
    BarracksBuilding* barracks = MakeBuilding<BarracksBuilding>({0, 0, 0}, {1, 2, 1});
    barracks->attacker = false;
    SoldierData data = Data(10006, 3, 300, 0, 0, 1);
    // Data leaves the model unset and the fixture's table has no row 10006, so the link to the
    // skill is attached here.
    data.soldierModel = std::make_shared<SoldierModel>(model);
    barracks->InitData(data, false, false);
    barracks->StartBattle();
    EXPECT_FLOAT_EQ(battle->killCoinRate, 1);
    Frames(2);
    // The skill gives 0.25 + 2 * 0.05 = 0.35 at level 3, below its maximum of 1, and is added to
    // the base rate of 1.
    EXPECT_FLOAT_EQ(battle->killCoinRate, 1.35f) << "1 plus the skill value at level 3";
    EXPECT_FLOAT_EQ(battle->killExpRate, 1);
    testutil::Unbind<Tessel::Table::Table<HeroSkillModel>>();
}

TEST_F(TowerTest, TheCatapultLeavesTheWallForAnEnemyInRange) {
    CatapultDefenseBuilding* catapult = MakeTower<CatapultDefenseBuilding>({0, 0, 0}, 8);
    // In range at 4 and nearer than the enemy added later at 7, so the second search proves that
    // the wall is passed over and not just farther away.
    SoldierBase* wall = MakeEnemy({0, 0, 4}, 100, IDS::wall);
    SoldierBase* imp = MakeEnemy({0, 0, 3}, 100, IDS::Demon);
    // The nearest of them all, but flying, so the catapult must not pick it.
    imp->unitType = AttackUnitType::Fly;
    // One unit beyond the range of 8, so it does not draw the catapult away from the wall.
    MakeEnemy({0, 0, 9});
    catapult->FindLogic();
    EXPECT_EQ(catapult->Enemy(), wall) << "nothing else within range: the nearest";
    SoldierBase* inRange = MakeEnemy({0, 0, 7});
    catapult->FindLogic();
    EXPECT_EQ(catapult->Enemy(), inRange);
}

// Sets up a gate in code with the shipped animator controller, so the state names and transitions
// tested are the real ones.
class CityGateTest : public TowerTest {
protected:
    void SetUp() override {
        TowerTest::SetUp();
        // Copied into the throw-away folder, where the animator looks for it, and before the
        // animator is created.
        content.Write("Animators/Buildings/CityGate", ShippedGateController());
        engine::GameObject* go = engine::GameObject::Create("gate");
        // The batch holds back the creation callbacks until the controller is assigned and both
        // components are on the object.
        world.BeginAwakeBatch();
        auto* anim = go->AddComponent<engine::Animator>();
        anim->controller = "Animators/Buildings/CityGate";
        gate = go->AddComponent<CityGate>();
        world.EndAwakeBatch();
        animator = anim;
    }
    static std::string ShippedGateController() {
        std::ifstream in(std::string(CD_CONTENT_DIR) + "/Animators/Buildings/CityGate.json");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Returns the collider, because that is what the gate's trigger callbacks are given.
    engine::Collider* Defender(Vector3 pos) {
        SoldierBase* u = MakeUnit(30001, false, pos);
        u->isTarget = true;
        u->StartBattle();
        return u->gameObject()->AddComponent<engine::BoxCollider>();
    }
    bool Showing(const char* state) {
        // Runs 36 frames first so that a transition can finish. Calling this therefore moves the
        // whole world on, not just the animator.
        Seconds(0.6f);
        return animator->GetCurrentAnimatorStateInfo(0).IsName(state);
    }
    CityGate* gate = nullptr;
    engine::Animator* animator = nullptr;
};

TEST_F(CityGateTest, TheGateStaysOpenUntilTheLastDefenderLeavesOrDies) {
    engine::Collider* a = Defender({0, 0, 0});
    engine::Collider* b = Defender({0, 0, 1});
    engine::Collider* enemy = MakeEnemy({0, 0, 2})->gameObject()->AddComponent<engine::BoxCollider>();
    gate->OnTriggerEnter(enemy);
    EXPECT_TRUE(Showing("Closed")) << "the enemy is kept out";
    gate->OnTriggerEnter(a);
    gate->OnTriggerEnter(b);
    EXPECT_TRUE(Showing("Opened"));
    gate->OnTriggerExit(a);
    EXPECT_TRUE(Showing("Opened")) << "one defender is still inside";
    SoldierBase* last = b->gameObject()->GetComponent<SoldierBase>();
    // A unit that dies inside never triggers an exit, so the gate has to drop it when this event
    // arrives.
    Core::Reg::EventDispatcher().DispatchEvent(
        Core::Events::AppEvent::Create(Core::Events::AppEventType::SOLDIER_DIE, last));
    // The enemy entered and never left, so an empty list also shows that it was never counted.
    EXPECT_TRUE(gate->_soldierBases.empty());
    EXPECT_TRUE(Showing("Closed"));

    engine::GameObject* citizen = engine::GameObject::Create("citizen");
    // A citizen has no SoldierBase here; the tag alone lets it through.
    citizen->SetTag("Citizen");
    gate->OnTriggerEnter(citizen->AddComponent<engine::BoxCollider>());
    EXPECT_TRUE(Showing("Opened")) << "citizens pass too";
}

} // namespace
