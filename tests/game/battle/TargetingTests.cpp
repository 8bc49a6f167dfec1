/*
 * Tests how a battle unit picks, reaches and holds a target. The choosers are tried first on
 * hand-made lists, then FindLogic on the battle's side lists, then the attack point and range
 * arithmetic that the choice rests on. Later parts walk a unit over a nav mesh, compare the
 * one-pass search with the two searches it stands for, and check the memo that spares big crowds a
 * search on each frame. Side lists are filled by hand, and a target marked OnlySetOneTarget leaves
 * its list while somebody holds it, so list membership is part of what is checked.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "UnitCoreFixture.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/data/IDS.h"

using namespace unitcore_test;

namespace {

using ChooserTest = UnitCoreTest;

TEST_F(ChooserTest, NearestKeepsTheEarliestOnEqualDistancesAndSkipsWhatItMayNotAttack) {
    auto* me = Make({.enemy = false});
    auto* a = Make({.pos = {2, 0, 0}});
    auto* b = Make({.pos = {-2, 0, 0}});
    auto* flyer = Make({.pos = {1, 0, 0}});
    flyer->unitType = AttackUnitType::Fly;
    auto* far = Make({.pos = {5, 0, 0}});

    // a and b are both 2 away, so the order of the list decides, and swapping them in the next
    // line swaps the answer.
    EXPECT_EQ(me->FindTargetByDis({a, b, far}), a);
    EXPECT_EQ(me->FindTargetByDis({b, a, far}), b);
    // The flyer at distance 1 would win but a ground unit may not attack it; the null entry is
    // passed over as well.
    EXPECT_EQ(me->FindTargetByDis({nullptr, flyer, far, a}), a);
    EXPECT_EQ(me->FindTargetByDis({a, b, far}, [&](SoldierBase* s) { return s == far; }), far);
    EXPECT_EQ(me->FindTargetByDis({}), nullptr);
    me->unitType = AttackUnitType::Fly;
    // Once the chooser itself flies, the flyer at distance 1 beats the unit at 2.
    EXPECT_EQ(me->FindTargetByDis({a, flyer}), flyer);
}

TEST_F(ChooserTest, AttackUnitTypeRules) {
    using T = AttackUnitType;
    const T all[] = {T::Plane, T::Fly, T::WallUp, T::HighTower, T::PlaneTower};
    auto* me = Make({});
    for (T mine : all)
        for (T theirs : all) {
            me->unitType = mine;
            const bool ground = mine == T::Plane || mine == T::PlaneTower;
            const bool raised = theirs == T::Fly || theirs == T::WallUp || theirs == T::HighTower;
            // Two ground kinds against three raised kinds make 6 refused pairs out of 25; the
            // other 19 are allowed.
            EXPECT_EQ(me->CheckAttackAble(theirs), !(ground && raised));
        }
}

TEST_F(ChooserTest, RandomPicksEachOfAFewInRange) {
    auto* me = Make({.enemy = false, .atkRange = 10});
    std::vector<SoldierBase*> list = {Make({.pos = {1, 0, 0}}), Make({.pos = {0, 0, 2}}),
                                      Make({.pos = {-3, 0, 0}}), Make({.pos = {20, 0, 0}})};
    std::set<SoldierBase*> picked;
    // With three units in range, 200 draws make it practically certain that each turns up, and the
    // fourth, 20 away with a range of 10, must not.
    for (int i = 0; i < 200; ++i)
        picked.insert(me->FindTargetByDisRandom(list));
    EXPECT_EQ(picked, (std::set<SoldierBase*>{list[0], list[1], list[2]}));
}

TEST_F(ChooserTest, RandomNeverPicksBeyondTheSixNearestByDepthScaledDistance) {
    auto* me = Make({.enemy = false, .atkRange = 20});
    // Depth counts three tenths: a unit 9 deep (scaled 2.7) is nearer than one 3 to the side.
    std::vector<SoldierBase*> list;
    std::set<SoldierBase*> nearest;
    for (int i = 0; i < 6; ++i) {
        list.push_back(Make({.pos = {0, 0, 1.0f + 1.5f * static_cast<float>(i)}})); // scaled 0.3 .. 2.55
        nearest.insert(list.back());
    }
    for (int i = 0; i < 4; ++i)
        list.insert(list.begin(), Make({.pos = {3.0f + static_cast<float>(i), 0, 0}}));
    std::set<SoldierBase*> picked;
    for (int i = 0; i < 400; ++i)
        picked.insert(me->FindTargetByDisRandom(list));
    // Equality checks both directions: no side unit was drawn, and each of the six near ones was.
    EXPECT_EQ(picked, nearest);
    EXPECT_EQ(me->FindTargetByDisRandom(list, [](SoldierBase*) { return false; }), nullptr);
}

using FindLogicTest = UnitCoreTest;

// The wall stands 1 away and the hero starts at 2.1 with an attack range of 2, so the wall is
// chosen. At 1.9 the hero is still farther than the wall but in range, and takes over: being in
// range counts for more than being nearest.
TEST_F(FindLogicTest, FootSoldierLeavesTheWallOnlyForAUnitInAttackRange) {
    auto* me = Make({.enemy = true, .atkRange = 2});
    auto* wall = Make({.id = 1, .enemy = false, .pos = {0, 0, 1}});
    battle->defenceSoldiers.emplace_back(wall);
    auto* hero = Make({.id = 30002, .enemy = false, .pos = {2.1f, 0, 0}});
    battle->defenceSoldiers.emplace_back(hero);

    me->FindLogic();
    EXPECT_EQ(me->Enemy(), wall);
    hero->transform()->SetPosition({1.9f, 0, 0});
    me->FindLogic();
    EXPECT_EQ(me->Enemy(), hero);
}

TEST_F(FindLogicTest, CandidatesAreTheOpposingListPlusTheCurrentTarget) {
    auto* me = Make({.enemy = true});
    auto* p1 = Make({.enemy = false});
    auto* e1 = Make({.enemy = true});
    battle->defenceSoldiers.emplace_back(p1);
    battle->attackSoldiers.emplace_back(e1);
    EXPECT_EQ(me->GetAllEnemy(), std::vector<SoldierBase*>{p1});
    me->SetEnemy(p1);
    // The current target is appended without a check for duplicates, so a target still in its side
    // list appears twice. Callers that count candidates must allow for that.
    EXPECT_EQ(me->GetAllEnemy(), (std::vector<SoldierBase*>{p1, p1}));
    auto* mine = Make({.enemy = false});
    // The side is relative to the asking unit: a defender gets the attackers' list.
    EXPECT_EQ(mine->GetAllEnemy(), std::vector<SoldierBase*>{e1});
}

TEST_F(FindLogicTest, PlaneUnitWithOnlyFlyersLeftStaysLooking) {
    auto* me = Make({.enemy = true, .atkRange = 5});
    auto* flyer = Make({.enemy = false, .pos = {1, 0, 0}});
    flyer->unitType = AttackUnitType::Fly;
    battle->defenceSoldiers.emplace_back(flyer);
    me->StartBattle();
    Frames(3);
    // Neither the range of 5 nor the lack of any other candidate makes the flyer at distance 1
    // acceptable, and the unit keeps looking instead of falling into another state.
    EXPECT_EQ(me->Enemy(), nullptr);
    EXPECT_EQ(me->State(), ERoleState::FindTarget);
}

TEST_F(FindLogicTest, UnitWithoutAgentWaitsForATargetOutOfRangeAndAttacksOneInRange) {
    auto* me = Make({.enemy = true, .atkRange = 1});
    auto* target = Make({.enemy = false, .pos = {0, 0, 3}});
    battle->defenceSoldiers.emplace_back(target);
    me->StartBattle();
    Frames(2);
    // The target is taken although it is 3 away with a range of 1. Without an agent there is no
    // walking to it, so the state stays FindTarget until the target itself comes to 0.5.
    EXPECT_EQ(me->Enemy(), target);
    EXPECT_EQ(me->State(), ERoleState::FindTarget);
    target->transform()->SetPosition({0, 0, 0.5f});
    Frames(1);
    EXPECT_EQ(me->State(), ERoleState::Attacking);
}

using OneAttackerTest = UnitCoreTest;

TEST_F(OneAttackerTest, GuardedTargetLeavesItsListWhileFoughtAndReturnsAfter) {
    RecordingAnim* anim = nullptr;
    auto* attacker = MakeAnimated({.enemy = true, .atkRange = 1}, &anim);
    auto* summon = Make({.id = 50001, .enemy = false, .pos = {0, 0, 0.5f}});
    // This flag limits the summon to one attacker at a time; the battle keeps to it by taking the
    // summon off its side list while it is held.
    summon->OnlySetOneTarget = true;
    auto* other = Make({.enemy = false, .pos = {0, 0, 0.8f}});
    battle->defenceSoldiers.emplace_back(summon);
    battle->defenceSoldiers.emplace_back(other);

    attacker->StartBattle();
    Frames(1);
    ASSERT_EQ(attacker->Enemy(), summon);
    EXPECT_EQ(attacker->State(), ERoleState::Attacking);
    EXPECT_FALSE(BattleManager::Contains(battle->defenceSoldiers, summon));
    // A second attacker does not see it.
    auto* second = Make({.enemy = true, .atkRange = 1});
    // The summon at 0.5 is nearer than the other unit at 0.8, so choosing the other shows that the
    // second attacker never had the summon among its candidates.
    second->FindLogic();
    EXPECT_EQ(second->Enemy(), other);

    // The summon walks out of range: the next attack cycle drops it and it is back in its list.
    summon->transform()->SetPosition({0, 0, 5});
    attacker->OnAttackLoopPoint();
    EXPECT_TRUE(BattleManager::Contains(battle->defenceSoldiers, summon));
    EXPECT_EQ(attacker->State(), ERoleState::FindTarget);

    // Caught again, then the attacker changes state: back in the list.
    summon->transform()->SetPosition({0, 0, 0.5f});
    attacker->OnFindTarget();
    ASSERT_EQ(attacker->Enemy(), summon);
    EXPECT_FALSE(BattleManager::Contains(battle->defenceSoldiers, summon));
    // Ending the battle is a change of state too, and leaving the attack is what hands the target
    // back.
    attacker->GameOver(true);
    EXPECT_TRUE(BattleManager::Contains(battle->defenceSoldiers, summon));
}

TEST_F(OneAttackerTest, AGuardedTargetThatDiedIsNeverListedAgain) {
    auto* attacker = Make({.enemy = true, .atk = 50, .atkRange = 1});
    // 50 hit points against an attack of 50, so the single blow below is meant to kill. The test
    // does not list the summon itself; the attacker can find it after StartBattle with isTarget
    // set.
    auto* summon = Make({.id = 50001, .enemy = false, .pos = {0, 0, 0.5f}, .hp = 50});
    summon->OnlySetOneTarget = true;
    summon->isTarget = true;
    summon->StartBattle();
    auto* other = Make({.enemy = false, .pos = {0, 0, 0.9f}});
    battle->defenceSoldiers.emplace_back(other);
    attacker->StartBattle();
    Frames(1);
    ASSERT_EQ(attacker->Enemy(), summon);
    attacker->Attack(Damage{});
    Frames(1); // the summon dies and leaves its list
    // A nearer unit comes into range: the attacker switches, and the dead summon must not be listed again.
    other->transform()->SetPosition({0, 0, 0.3f});
    attacker->OnAttackLoopPoint();
    EXPECT_EQ(attacker->Enemy(), other);
    EXPECT_FALSE(BattleManager::Contains(battle->defenceSoldiers, summon));
}

using AttackPointTest = UnitCoreTest;

TEST_F(AttackPointTest, HeroesAndWallArchersAimAtTheWalkwayHeightAlongTheCamera) {
    // The components are minus the sine and the cosine of 35 degrees, so the vector has length 1
    // and no sideways part.
    const engine::Vector3 forward = engine::Vector3(0, -0.5735764f, 0.8191520f); // 35 degrees down
    UnitHooks::cameraForward = [=] { return forward; };
    UnitHooks::wallHeight = [] { return 2.0f; };
    auto* target = Make({.enemy = true, .pos = {1, 0, 4}});
    struct Case {
        int attackerId;
        bool corrected;
    };
    // Attackers 30001 and 2 get the corrected point; 20001 and 1 get the target's plain position,
    // although the camera and the wall height are the same for all four.
    for (const Case c : {Case{30001, true}, Case{2, true}, Case{20001, false}, Case{1, false}}) {
        SCOPED_TRACE(c.attackerId);
        auto* attacker = Make({.id = c.attackerId, .enemy = false, .pos = {0, 0, 0}});
        const engine::Vector3 p = target->AttackPos(attacker);
        if (c.corrected) {
            // Going back 2 / 0.5735764 = 3.487 along the view raises the point from 0 to 2 and
            // moves z from 4 to about 1.144. x stays 1 because the view has no x part, so the
            // point keeps its place on the screen.
            EXPECT_NEAR(p.y, 2.0f, 1e-5f);
            // Moved towards the camera: back along -forward by height / 0.5736.
            EXPECT_NEAR(p.z, 4 - 0.8191520f * (2.0f / 0.5735764f), 1e-4f);
            EXPECT_NEAR(p.x, 1, 1e-5f);
        } else {
            EXPECT_EQ(p, engine::Vector3(1, 0, 4));
        }
    }
}

TEST_F(AttackPointTest, CapsuleGivesTheCentreHeightAndTheRimFacingTheAttacker) {
    engine::GameObject* go = engine::GameObject::Create("big");
    go->transform()->SetPosition({0, 0, 0});
    go->transform()->SetLocalScale({2, 2, 2});
    auto* capsule = go->AddComponent<engine::CapsuleCollider>();
    capsule->SetHeight(2);
    capsule->SetRadius(0.5f);
    auto* target = go->AddComponent<SoldierBase>();
    auto* attacker = Make({.pos = {3, 0, 4}});
    // Half of height 2 is 1, and the scale of 2 makes it 2. The radius on the next line stays 0.5:
    // it is not scaled.
    EXPECT_EQ(target->center(), engine::Vector3(0, 2, 0)); // half the height times the world scale on x
    EXPECT_FLOAT_EQ(target->radius(), 0.5f);
    const engine::Vector3 p = target->AttackPos(attacker);
    // The attacker at (3, 4) on the ground is 5 away, so the unit direction is (0.6, 0.8), and the
    // radius of 0.5 gives the rim point (0.3, 0.4).
    EXPECT_NEAR(p.x, 0.3f, 1e-5f);
    EXPECT_NEAR(p.y, 2, 1e-5f);
    EXPECT_NEAR(p.z, 0.4f, 1e-5f);
    // On the ground plane the attacker is now at the centre, so there is no direction to move the
    // point in.
    attacker->transform()->SetPosition({0, 9, 0}); // straight above: the centre itself
    EXPECT_EQ(target->AttackPos(attacker), engine::Vector3(0, 2, 0));
}

TEST_F(AttackPointTest, DistanceIsPlanarToTheAttackPointWithOptionalScale) {
    auto* me = Make({.pos = {0, 5, 0}});
    auto* target = Make({.pos = {3, 0, 4}});
    // The height of 5 plays no part: 3 squared plus 4 squared is 25. Halving z in the next line
    // gives 9 + 4 = 13, and the offset of 3 in the one after cancels x and leaves 16.
    EXPECT_FLOAT_EQ(me->Dis_Pow2(target), 25);
    EXPECT_FLOAT_EQ(me->Dis_Pow2(target, {}, {1, 1, 0.5f}), 13);
    EXPECT_FLOAT_EQ(me->Dis_Pow2(target, {3, 0, 0}), 16);
    me->battleData.atkRange = 5;
    // The limit is inclusive: at a squared distance of 25 a range of 5 is enough and 4.99 is not.
    EXPECT_TRUE(me->InRange(target));
    me->battleData.atkRange = 4.99f;
    EXPECT_FALSE(me->InRange(target));
    // The range passed in is used here, not the unit's own, which is still 4.99.
    EXPECT_TRUE(me->IsInFindRange(target, 5));
}

} // namespace

namespace {

// Adds ground to walk on and a builder for units with a nav agent; units from the plain Make stay
// where they are put.
class WalkingTest : public UnitCoreTest {
protected:
    void SetUp() override {
        UnitCoreTest::SetUp();
        engine::NavMeshGeometry g;
        g.AddRectangle({0, 0, 0}, 30, 30);
        std::string error;
        // A fatal failure in SetUp keeps the test body from running, so no walker is made without
        // a mesh, and the build's own message is shown.
        ASSERT_TRUE(engine::NavMesh::Build(g, {}, &error)) << error;
    }
    SoldierBase* Walker(const UnitSpec& spec, RecordingAnim** adapter) {
        // The agent, the animation child and the adapter's link back to the unit are put together
        // inside one awake batch, and InitData comes after it, when the whole object is in place.
        world.BeginAwakeBatch();
        engine::GameObject* go = engine::GameObject::Create("walker");
        go->transform()->SetPosition(spec.pos);
        go->AddComponent<engine::NavMeshAgent>();
        engine::GameObject* child = engine::GameObject::Create("anim");
        child->transform()->SetParent(go->transform(), false);
        *adapter = child->AddComponent<RecordingAnim>();
        auto* unit = go->AddComponent<SoldierBase>();
        (*adapter)->hero = unit;
        world.EndAwakeBatch();
        SoldierData data;
        data.heroId = spec.id;
        data.battleData =
            BattleData{spec.hp, spec.hp, spec.atk, spec.atkRange, spec.atkSpeed, spec.defense, 1};
        unit->InitData(data, spec.enemy, false);
        return unit;
    }
};

TEST_F(WalkingTest, WalksToItsTargetThenAttacksAndHoldsStillWhenTheAnimationForbidsWalking) {
    RecordingAnim* anim = nullptr;
    auto* walker = Walker({.enemy = true, .pos = {-6, 0, 0}, .atkRange = 1}, &anim);
    auto* target = Make({.enemy = false, .pos = {6, 0, 0}});
    target->OnlySetOneTarget = true;
    battle->defenceSoldiers.emplace_back(target);
    walker->StartBattle();
    // The walker starts 12 away with a range of 1, so after two frames it must be on its way and
    // its guarded target already taken off the list.
    Frames(2);
    EXPECT_EQ(walker->State(), ERoleState::Moving);
    EXPECT_EQ(anim->requests.back(), "Run");
    EXPECT_FALSE(BattleManager::Contains(battle->defenceSoldiers, target)); // taken while walked to
    EXPECT_FALSE(walker->Agent()->isStopped());

    // About 11 units have to be covered before the target is in range, which twelve seconds allow
    // at a run speed of 1.
    world.RunFor(12);
    EXPECT_EQ(walker->State(), ERoleState::Attacking);
    EXPECT_TRUE(walker->InRange(target));
    EXPECT_FALSE(BattleManager::Contains(battle->defenceSoldiers, target));

    // Stopping the agent alone could leave it sliding on its last speed, so the velocity is
    // checked as well.
    anim->canMove = false;
    Frames(1);
    EXPECT_TRUE(walker->Agent()->isStopped());
    EXPECT_EQ(walker->Agent()->velocity(), engine::Vector3::zero());
}

TEST_F(WalkingTest, MoveSpeedRateSetsTheAgentSpeed) {
    RecordingAnim* anim = nullptr;
    auto* walker = Walker({}, &anim);
    walker->SetMoveSpeedRate(0.5f);
    EXPECT_FLOAT_EQ(walker->Agent()->speed(), 0.5f); // the model's run speed (1 without a model) x rate
}

} // namespace

namespace {

using OnePassSearchTest = UnitCoreTest;

// The one-pass search must choose exactly what the two searches it stands for choose: the nearest of
// GetAllEnemy(), then the nearest besides the wall of the list as it is before or after the first result
// becomes the target. Positions on a coarse grid make equal distances common, so the earliest-wins order
// is checked too.
TEST_F(OnePassSearchTest, AgreesWithTheTwoSearchesItReplaces) {
    bool (*notWall)(const SoldierBase*) = [](const SoldierBase* c) {
        return !IDS::Wall(c->soldierData.heroId);
    };
    auto* me = Make({.enemy = true});
    std::vector<SoldierBase*> pool;
    // The wall is entry 0 and the heroes are 1 to 7, so an index into the pool tells which kind of
    // unit it is.
    pool.push_back(Make({.id = 1, .enemy = false})); // the wall
    for (int i = 0; i < 7; ++i)
        pool.push_back(Make({.id = 30002, .enemy = false}));
    auto* stray = Make({.id = 30002, .enemy = false}); // a target no longer in the side list
    // A fixed seed gives the same 200 layouts on each run, so the layout number in a failure
    // message can be reproduced.
    engine::Random::InitState(7);
    for (int layout = 0; layout < 200; ++layout) {
        SCOPED_TRACE(layout);
        battle->defenceSoldiers.clear();
        for (SoldierBase* u : pool) {
            u->transform()->SetPosition({static_cast<float>(engine::Random::Range(-3, 4)), 0,
                                         static_cast<float>(engine::Random::Range(-3, 4))});
            // Some units are left out of the side list in each layout, so a pool unit chosen below
            // as the previous target may be listed, and then appear twice among the candidates, or
            // be there solely as the target.
            if (engine::Random::Range(0, 4) != 0)
                battle->defenceSoldiers.emplace_back(u);
        }
        stray->transform()->SetPosition({static_cast<float>(engine::Random::Range(-3, 4)), 0, 1});
        const int pick = engine::Random::Range(0, 3);
        SoldierBase* before = pick == 0   ? nullptr
                              : pick == 1 ? stray
                                          : pool[static_cast<size_t>(layout) % pool.size()];
        // Two layouts in three keep this empty, which stands for no filter; that is why the
        // combined check below tests it before calling it. The other third refuses pool[2].
        std::function<bool(SoldierBase*)> filter;
        if (layout % 3 == 0)
            filter = [&](SoldierBase* c) { return c != pool[2]; };

        me->SetEnemy(before);
        SoldierBase* nearest = me->FindTargetByDis(me->GetAllEnemy(), filter);
        const std::function<bool(SoldierBase*)> both = [&](SoldierBase* c) {
            return (!filter || filter(c)) && notWall(c);
        };
        SoldierBase* otherBefore = me->FindTargetByDis(me->GetAllEnemy(), both);
        // Changing the target changes GetAllEnemy. If the stray was the target and something else
        // is nearest, the stray is a candidate for the search above this line but not for the one
        // below it, and so the two answers can differ.
        me->SetEnemy(nearest);
        SoldierBase* otherAfter = me->FindTargetByDis(me->GetAllEnemy(), both);

        // The reference searches left the nearest unit as the target; the one-pass search must
        // start from the same target they started from.
        me->SetEnemy(before);
        const auto after = me->FindNearestTargets(filter, notWall);
        // With the last argument true the second result is the one from before the target changes;
        // left out, it is the one from after.
        const auto early = me->FindNearestTargets(filter, notWall, true);
        EXPECT_EQ(after.nearest, nearest);
        EXPECT_EQ(early.nearest, nearest);
        EXPECT_EQ(after.nearestOther, otherAfter);
        EXPECT_EQ(early.nearestOther, otherBefore);
    }
}

// Among a big crowd a search stands for the next two frames' same search, unless what it found has
// gone: died, left the list, or is refused by a different filter. A small list is searched every time.
TEST_F(OnePassSearchTest, ABigCrowdIsSearchedEveryThirdFrameWhileTheFoundTargetsStay) {
    bool (*notWall)(const SoldierBase*) = [](const SoldierBase* c) {
        return !IDS::Wall(c->soldierData.heroId);
    };
    auto* me = Make({.enemy = true});
    std::vector<SoldierBase*> crowd;
    // The crowd exceeds the limit by ten and stands in a row from x = 10, one apart, so crowd[0]
    // is the nearest and crowd[1], at 11, the next.
    for (size_t i = 0; i < SoldierBase::kBigCrowdCandidates + 10; ++i)
        crowd.push_back(Make({.id = 30002, .enemy = false, .pos = {10.0f + static_cast<float>(i), 0, 0}}));
    // Lists the first n of the crowd afresh, which also brings back a unit that a case removed.
    auto fill = [&](size_t n) {
        battle->defenceSoldiers.clear();
        for (size_t i = 0; i < n; ++i)
            battle->defenceSoldiers.emplace_back(crowd[i]);
    };
    SoldierBase* first = crowd[0];
    auto approach = [&](SoldierBase* u, float x) { u->transform()->SetPosition({x, 0, 0}); };

    const struct {
        const char* name;
        std::function<void(SoldierBase* found, SoldierBase* nearer)> change; // null: nothing happens
        bool searchedAtOnce;
    } cases[] = {
        {"a nearer unit alone waits for the next search", nullptr, false},
        {"the found target died", [](SoldierBase* found, SoldierBase*) { found->isDead = true; }, true},
        {"the found target left the list",
         [&](SoldierBase* found, SoldierBase*) { BattleManager::RemoveFrom(battle->defenceSoldiers, found); },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fill(crowd.size());
        // Undoes the previous case: the dead are alive again and the unit brought near goes back
        // to the end of the row.
        for (size_t i = 0; i < crowd.size(); ++i) {
            crowd[i]->isDead = false;
            approach(crowd[i], 10.0f + static_cast<float>(i));
        }
        Frames(5); // past any earlier search
        ASSERT_EQ(me->FindNearestTargets({}, notWall).nearest, first);
        SoldierBase* nearer = crowd.back();
        // At x = 1 this unit is nearer than the first at 10, but it moved after the search, so an
        // answer that still names the first must come from the memo.
        approach(nearer, 1);
        if (c.change)
            c.change(first, nearer);
        Frames(1);
        // Counted from the search above, frames 1 and 2 may repeat its answer and frame 3 may not.
        // If the found target has died or left the list, frame 1 already searches and finds the
        // nearer unit.
        EXPECT_EQ(me->FindNearestTargets({}, notWall).nearest, c.searchedAtOnce ? nearer : first);
        Frames(1);
        EXPECT_EQ(me->FindNearestTargets({}, notWall).nearest, c.searchedAtOnce ? nearer : first);
        Frames(1);
        EXPECT_EQ(me->FindNearestTargets({}, notWall).nearest, nearer) << "the third frame searches again";
    }

    // Another search (here: another filter) does not take the memo's answer.
    fill(crowd.size());
    // The last case left this unit at x = 1; it has to go behind the first again for the first to
    // be the nearest.
    approach(crowd.back(), 100);
    Frames(5);
    ASSERT_EQ(me->FindNearestTargets({}, notWall).nearest, first);
    Frames(1);
    // One frame after the search the memo would still hold, but its answer is refused by this
    // filter, so a new search gives crowd[1].
    EXPECT_EQ(me->FindNearestTargets([&](SoldierBase* u) { return u != first; }, notWall).nearest, crowd[1]);

    // A list no longer than the limit is searched on every frame.
    fill(SoldierBase::kBigCrowdCandidates);
    Frames(5);
    ASSERT_EQ(me->FindNearestTargets({}, notWall).nearest, first);
    approach(crowd[5], 1);
    Frames(1);
    EXPECT_EQ(me->FindNearestTargets({}, notWall).nearest, crowd[5]);
}

using TurnTest = UnitCoreTest;

TEST_F(TurnTest, ATurnFacesItsPointAndARunningTurnTakesANewPointWithoutANewRoutine) {
    auto* me = Make({.enemy = false});
    auto* target = Make({.enemy = true, .pos = {3, 0, 0}});
    me->SetEnemy(target);
    me->Towards(true);
    Frames(10); // past the turn's tenth of a second
    EXPECT_NEAR(me->transform()->forward().x, 1.0f, 1e-3f);

    // The target moves while the unit is turning to it: the turn starts over, from where it has got to,
    // towards the new point, in the same routine.
    target->transform()->SetPosition({0, 0, -3});
    me->Towards(true);
    // The handle is kept after the second turn has begun, so that the comparison below can tell a
    // retargeted routine from a replaced one.
    const engine::RoutineHandle turn = me->TowardsTween;
    Frames(2); // a third of the way from +x to -z: heading 120 degrees
    target->transform()->SetPosition({-3, 0, 0});
    me->Towards(true);
    EXPECT_EQ(me->TowardsTween, turn) << "the running turn took the new point";
    EXPECT_TRUE(world.routines().IsRunning(turn));
    Frames(1); // a sixth of the way on to -x: heading 145 degrees
    const engine::Vector3 f = me->transform()->forward();
    // Headings run from +z through +x, so +x is 90 and -x is 270. The turn restarted at 120 with
    // 150 degrees to go, and one frame of its six adds 25, giving 145.
    EXPECT_NEAR(std::atan2(f.x, f.z) * 180.0f / 3.14159265f, 145.0f, 1.0f);
    // Five frames of the restarted turn are left, so ten are enough to finish it.
    Frames(10);
    EXPECT_NEAR(me->transform()->forward().x, -1.0f, 1e-3f);
}

} // namespace
