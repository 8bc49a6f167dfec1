// The special rules of the unit kinds, on small hand-made battles with a fixed step and seed.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/ParticleSystem.h"
#include "game/battle/UnitCoreFixture.h"
#include "game/battle/units/ArcherHero.h"
#include "game/battle/units/BombGoblinSoldier.h"
#include "game/battle/units/BurrowSoldier.h"
#include "game/battle/units/CatapultSoldier.h"
#include "game/battle/units/Dante.h"
#include "game/battle/units/DemonSoldier.h"
#include "game/battle/units/DieEragonBoss.h"
#include "game/battle/units/InfantryHero.h"
#include "game/battle/units/OgreHero.h"
#include "game/battle/units/SoulHunterBoss.h"
#include "game/battle/units/ThunderKing.h"
#include "game/battle/units/ThunderKingSummon.h"
#include "game/battle/units/WallArcherHero.h"
#include "game/data/IDS.h"

using namespace unitcore_test;
using engine::Vector3;

namespace {

// One recorded call of the effect hook. The parent transform the caller passes is dropped, so
// tests can check the name, place and scale but not what the effect hangs on.
struct ShownEffect {
    std::string name;
    Vector3 position;
    float scale;
};

// A projectile emitter that keeps what was launched, so a test lands the shots when it wants.
class HeldEmitter : public IBulletEmitter {
public:
    // A launch that has not landed yet. A shot aimed at a unit leaves point at its default, and a
    // shot thrown at a spot leaves target null, so check target first. Calling hit stands in for
    // the projectile's arrival.
    struct Shot {
        Vector3 from;
        SoldierBase* target;
        Vector3 point;
        std::function<void(Bullet*)> hit;
    };
    // Both pointers borrow members of the fixture, so an emitter must not be used after the test
    // that made it has ended.
    std::vector<Shot>* shots;
    int* recycled;
    HeldEmitter(std::vector<Shot>* s, int* r) : shots(s), recycled(r) {}
    void CreateBall(Vector3 from, SoldierBase* target, engine::Transform*, float,
                    std::function<void(Bullet*)> hit, Vector3) override {
        shots->push_back({from, target, {}, std::move(hit)});
    }
    void CreateBall(Vector3 from, Vector3 point, engine::Transform*, float, std::function<void(Bullet*)> hit,
                    Vector3) override {
        shots->push_back({from, nullptr, point, std::move(hit)});
    }
    void AutoRecycleAllBullet() override { ++*recycled; }
};

// The fixture swaps two hooks for recorders: effects go into a list, and shooters get emitters
// that hold their shots. Tests then place units by hand, call a single step such as FindLogic or
// Attack, and read the lists and the battle's own lists. Frames is used where the running update
// itself matters.
class RosterTest : public UnitCoreTest {
protected:
    void SetUp() override {
        UnitCoreTest::SetUp();
        // The recorder returns null, so the unit code runs here without an effect object to hold
        // on to.
        UnitHooks::showEffect = [this](const std::string& name, Vector3 p, engine::Transform*, float scale) {
            effects.push_back({name, p, scale});
            return static_cast<engine::Behaviour*>(nullptr);
        };
        // Every emitter made here writes to the same list, so the shots of two shooters in one
        // test would be mixed in order of launch.
        ShooterAnimHero::emitterFactory = [this](const std::string&, ShooterAnimHero*) {
            return std::make_unique<HeldEmitter>(&shots, &recycled);
        };
    }
    void TearDown() override {
        // The factory is static and its lambda captures this fixture, so it is emptied before the
        // fixture dies. Left in place, it would be called with a dangling pointer by a shooter in
        // a later test.
        ShooterAnimHero::emitterFactory = {};
        UnitCoreTest::TearDown();
    }

    // A unit enrolled in its side list, as the battle's start does for units that can be chosen.
    template <typename T = SoldierBase> T* Enrolled(const UnitSpec& spec, const std::string& name = "unit") {
        T* u = Make<T>(spec, name);
        // The flag goes up before StartBattle, because the start enrols only units that can be
        // chosen.
        u->isTarget = true;
        u->StartBattle();
        return u;
    }
    SoldierBase* Wall(Vector3 pos = {0, 0, 5}) {
        // The 1000 hit points outlast the blows in these tests, so a hit can be read off as a
        // difference: a stone of 30 leaves 970.
        return Enrolled({.id = IDS::wall, .enemy = false, .pos = pos, .hp = 1000});
    }

    // The pointers lead into the effects list, and a newly recorded effect may move its storage.
    // Ask again after a further strike instead of keeping an earlier result.
    std::vector<const ShownEffect*> EffectsNamed(const std::string& name) const {
        std::vector<const ShownEffect*> out;
        for (const auto& e : effects)
            if (e.name == name)
                out.push_back(&e);
        return out;
    }

    std::vector<ShownEffect> effects;
    std::vector<HeldEmitter::Shot> shots;
    int recycled = 0;
};

// ----- Who each kind goes for -----

TEST_F(RosterTest, FootmanLeavesTheWallOnlyForAUnitWithinArmsReachNotItsWholeRange) {
    // Both distances lie inside the attack range of 3, yet only 1.4 draws the footman away, so his
    // reach ends somewhere between 1.4 and 1.6. The wall at 1 is nearer in both cases, which shows
    // that he is not just taking the nearest.
    struct Case {
        float otherZ;
        bool takesOther;
    };
    for (Case c : {Case{1.4f, true}, Case{1.6f, false}}) {
        SCOPED_TRACE(c.otherZ);
        // Takes the first case's wall and unit out of the choice. Otherwise the unit at 1.4 would
        // still be there to draw the second footman away.
        battle->defenceSoldiers.clear();
        SoldierBase* wall = Wall({0, 0, 1});
        SoldierBase* other = Enrolled({.id = 30002, .enemy = false, .pos = {0, 0, -c.otherZ}});
        auto* footman = Make<InfantryHero>({.id = 20001, .atkRange = 3});
        footman->FindLogic();
        EXPECT_EQ(footman->Enemy(), c.takesOther ? other : wall);
    }
}

// The candidates stand at 1, 2 and 3 along z, so each refusal shows as a step further out: the
// footman passes over the imp and takes 2, the ogre passes over both and takes 3.
TEST_F(RosterTest, FootmanAndOgreNeverChooseImpsAndTheOgreSkipsBurrowers) {
    auto* footman = Make<InfantryHero>({.id = 20001, .enemy = false});
    auto* ogre = Make<OgreHero>({.id = 20007, .enemy = false});
    auto* imp = Enrolled({.id = IDS::Demon, .pos = {0, 0, 1}});
    auto* burrower = Enrolled({.id = IDS::Burrow, .pos = {0, 0, 2}});
    auto* footmanFoe = Enrolled({.id = 20001, .pos = {0, 0, 3}});
    (void)imp;
    footman->FindLogic();
    EXPECT_EQ(footman->Enemy(), burrower);
    ogre->FindLogic();
    EXPECT_EQ(ogre->Enemy(), footmanFoe);
}

TEST_F(RosterTest, BowmanTurnsFromTheWallOnlyOnACastleUnitInSight) {
    SoldierBase* wall = Wall({0, 0, 1});
    auto* bowman = Make<ArcherHero>({.id = 20009, .atkRange = 10});
    // A hero in range would draw a base unit off the wall, but the bowman looks only for castle units.
    Enrolled({.id = 30002, .enemy = false, .pos = {0, 0, -2}});
    bowman->FindLogic();
    EXPECT_EQ(bowman->Enemy(), wall);
    // At 6.5 the archer is well within the attack range of 10 and is still ignored, so sight is a
    // separate and shorter limit. It lies between 6.5 and the 5.5 used below.
    SoldierBase* archerFar = Enrolled({.id = IDS::wallArcher, .enemy = false, .pos = {6.5f, 0, 0}});
    bowman->FindLogic();
    EXPECT_EQ(bowman->Enemy(), wall) << "beyond sight";
    // The same archer is moved, so distance is the one thing that differs from the search before.
    archerFar->transform()->SetPosition({5.5f, 0, 0});
    bowman->FindLogic();
    EXPECT_EQ(bowman->Enemy(), archerFar);
}

TEST_F(RosterTest, SiegeKindsGoForTheWallAndNothingElse) {
    // Stands closer than the wall ever will, so a siege unit that fell back on the nearest foe
    // would be caught by both loops below.
    SoldierBase* near = Enrolled({.id = 30002, .enemy = false, .pos = {0, 0, 0.5f}});
    (void)near;
    std::vector<SoldierBase*> units = {
        Make<CatapultSoldier>({.id = 20003, .atkRange = 9}), Make<BombGoblinSoldier>({.id = 20011}),
        Make<SoulHunterBoss>({.id = 40001}), Make<DieEragonBoss>({.id = 40007})};
    for (SoldierBase* u : units) {
        u->FindLogic();
        EXPECT_EQ(u->Enemy(), nullptr) << u->soldierData.heroId << ": no wall, no target";
    }
    SoldierBase* wall = Wall({0, 0, 8});
    for (SoldierBase* u : units) {
        u->FindLogic();
        EXPECT_EQ(u->Enemy(), wall) << u->soldierData.heroId;
    }
    // The goblin and the bosses keep the wall they have even when it is out of the list.
    BattleManager::RemoveFrom(battle->defenceSoldiers, wall);
    // The catapult, units[0], is left out because this rule is not claimed for it.
    for (SoldierBase* u : {units[1], units[2], units[3]}) {
        u->FindLogic();
        EXPECT_EQ(u->Enemy(), wall) << u->soldierData.heroId;
    }
}

TEST_F(RosterTest, BurrowerTakesTheNearestEvenWhenThatIsTheWall) {
    SoldierBase* wall = Wall({0, 0, 1});
    // Only 0.1 further away than the wall and within range. A footman would leave the wall for a
    // unit at 1.1, so this pair tells the two rules apart.
    Enrolled({.id = 30002, .enemy = false, .pos = {0, 0, -1.1f}});
    auto* burrower = Make<BurrowSoldier>({.id = IDS::Burrow, .atkRange = 3});
    burrower->FindLogic();
    EXPECT_EQ(burrower->Enemy(), wall);
}

TEST_F(RosterTest, GroundKindsCannotChooseTheFlyingImp) {
    auto* imp = Enrolled({.id = IDS::Demon, .pos = {0, 0, 1}});
    // The type is set by hand, since this imp does not come from a template. The footman refuses
    // imps even without it, as an earlier test shows, so the other two ground units are the ones
    // that prove the flying rule.
    imp->unitType = AttackUnitType::Fly;
    std::vector<SoldierBase*> ground = {Make<InfantryHero>({.id = 20001, .enemy = false}),
                                        Make<SoldierBase>({.id = 20006, .enemy = false}),
                                        Make<BurrowSoldier>({.id = IDS::Burrow, .enemy = false})};
    for (SoldierBase* g : ground) {
        g->FindLogic();
        EXPECT_EQ(g->Enemy(), nullptr) << g->soldierData.heroId;
    }
    auto* archer = Make<WallArcherHero>({.id = IDS::wallArcher, .enemy = false, .atkRange = 14});
    // The archer faces the very imp the three ground units refused, so the difference comes from
    // the searcher and not from the candidate.
    archer->unitType = AttackUnitType::WallUp;
    archer->FindLogic();
    EXPECT_EQ(archer->Enemy(), imp) << "the wall archers shoot flyers";
}

TEST_F(RosterTest, SupportHeroesChooseNoTargetAndNeverAttack) {
    Enrolled({.id = 20001, .pos = {0, 0, 0.5f}});
    std::vector<SoldierBase*> heroes = {Make<ThunderKing>({.id = 30001, .enemy = false, .atkRange = 5}),
                                        Make<Dante>({.id = 30013, .enemy = false, .atkRange = 5})};
    for (SoldierBase* h : heroes)
        h->StartBattle();
    // Whole frames are run instead of one FindLogic call, so the unit's own update gets several
    // chances to pick the foe at 0.5, well inside the range of 5, and to leave FindTarget.
    Frames(5);
    for (SoldierBase* h : heroes) {
        EXPECT_EQ(h->Enemy(), nullptr);
        EXPECT_EQ(h->State(), ERoleState::FindTarget);
    }
}

// ----- How kinds strike -----

TEST_F(RosterTest, CatapultStoneSplashesEveryUnitNearItsLandingPointOnce) {
    SoldierBase* wall = Wall({0, 0, 4});
    // Measured from the wall at x 0, the neighbour at 1.5 is hit and the one at 2.5 is not, so the
    // edge of the splash lies between them. The imp at 0.5 is closest of the three and is still
    // spared.
    SoldierBase* beside = Enrolled({.id = 30002, .enemy = false, .pos = {1.5f, 0, 4}});
    SoldierBase* imp = Enrolled({.id = IDS::Demon, .enemy = false, .pos = {0.5f, 0, 4}});
    SoldierBase* far = Enrolled({.id = 30003, .enemy = false, .pos = {2.5f, 0, 4}});
    auto* catapult = Make<CatapultSoldier>({.id = 20003, .atk = 30, .atkRange = 9});
    // Target and state are set directly to skip the search and the walk. The Damage passed to
    // Attack is empty, so the 30 points come from the catapult's own atk.
    catapult->SetEnemy(wall);
    catapult->SetState(ERoleState::Attacking);
    // Drops whatever entering the attack state may have launched, so shots[0] is surely the stone
    // of the call below.
    shots.clear();
    catapult->Attack(Damage{});
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].target, wall);
    // Lands the stone by hand. No projectile exists here, so the landing code has to work with a
    // null bullet.
    shots[0].hit(nullptr);
    EXPECT_FLOAT_EQ(wall->battleData.hp, 970) << "the wall is listed twice among the candidates but hit once";
    EXPECT_FLOAT_EQ(beside->battleData.hp, 70);
    EXPECT_FLOAT_EQ(imp->battleData.hp, 100) << "flyers are above the splash";
    EXPECT_FLOAT_EQ(far->battleData.hp, 100);
    auto landed = EffectsNamed(CatapultSoldier::LAND_EFFECT);
    ASSERT_EQ(landed.size(), 1u);
    EXPECT_FLOAT_EQ(landed[0]->position.y, 0);
    EXPECT_FLOAT_EQ(landed[0]->position.z, 4);
}

TEST_F(RosterTest, CatapultWithoutTargetThrowsAtGroundLevelAndItsBoxGivesItsRim) {
    auto* catapult = Make<CatapultSoldier>({.id = 20003});
    // With no target set, the throw goes to this stored position, and its height of 3 is flattened
    // to 0 in the point handed to the emitter.
    catapult->enemyPos = {0, 3, 6};
    catapult->SetState(ERoleState::Attacking);
    catapult->Attack(Damage{});
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].target, nullptr);
    EXPECT_EQ(shots[0].point, Vector3(0, 0, 6));
    EXPECT_FLOAT_EQ(catapult->radius(), 0) << "no box: a point";
}

TEST_F(RosterTest, BombGoblinBlowsUpWithItsFirstHitPaysOnceAndIsGoneAtOnce) {
    SoldierBase* wall = Wall({0, 0, 0.5f});
    auto* goblin = Enrolled<BombGoblinSoldier>({.id = 20011, .pos = {1, 0, 0}, .atk = 40});
    int deathEvents = 0;
    goblin->onDeadEvent.Subscribe([&] { ++deathEvents; });
    goblin->SetEnemy(wall);
    goblin->SetState(ERoleState::Attacking);
    // No frame runs between this call and the checks below, so the damage (1000 - 40 = 960), the
    // entry in died, the removal from the side list and the End state all have to happen inside
    // Attack itself.
    goblin->Attack(Damage{});
    EXPECT_FLOAT_EQ(wall->battleData.hp, 960);
    ASSERT_EQ(battle->died.size(), 1u);
    EXPECT_EQ(battle->died[0], goblin);
    EXPECT_FALSE(BattleManager::Contains(battle->attackSoldiers, goblin));
    EXPECT_EQ(goblin->State(), ERoleState::End);
    auto blast = EffectsNamed(BombGoblinSoldier::BOMB_EFFECT);
    ASSERT_EQ(blast.size(), 1u);
    // The blast sits at the goblin's own x and z, not at the wall it struck, and is raised by a
    // fixed height.
    EXPECT_EQ(blast[0]->position, Vector3(1, BombGoblinSoldier::BOMB_EXP_HEIGHT, 0));
    EXPECT_FLOAT_EQ(blast[0]->scale, BombGoblinSoldier::BOMB_EXP_SCALE);
    EXPECT_EQ(deathEvents, 0);
    // Taken while the goblin is alive. The reference turns false once the unit is destroyed,
    // whereas the raw pointer must not be touched after the next frame.
    engine::Ref<SoldierBase> ref(goblin);
    Frames(1);
    EXPECT_FALSE(ref) << "destroyed at the end of the frame, without a fade";
}

TEST_F(RosterTest, BombGoblinKilledBeforeItStrikesStillExplodesOnce) {
    auto* goblin = Enrolled<BombGoblinSoldier>({.id = 20011, .hp = 10});
    auto* archer = Make({.id = IDS::wallArcher, .enemy = false});
    engine::Ref<SoldierBase> ref(goblin);
    // The return value is the full blow of 50, not the 10 points the goblin had left. The second
    // blow meets a dead unit and returns 0.
    EXPECT_EQ(goblin->Injured(Hit(archer, 50)), 50);
    EXPECT_EQ(goblin->Injured(Hit(archer, 50)), 0);
    // Several frames give a second death entry or a second blast time to show up if one were
    // queued.
    Frames(3);
    EXPECT_EQ(battle->died.size(), 1u);
    EXPECT_EQ(EffectsNamed(BombGoblinSoldier::BOMB_EFFECT).size(), 1u);
    EXPECT_FALSE(ref);
}

TEST_F(RosterTest, OgreAndDemonStrikesLeaveTheirEffects) {
    SoldierBase* foe = Enrolled({.id = 30002, .enemy = false, .pos = {0, 0, 1}});
    auto* ogre = Make<OgreHero>({.id = 20007, .pos = {2, 0, 3}, .atk = 20, .atkRange = 5});
    auto* demon = Make<DemonSoldier>({.id = 20012, .pos = {0, 0, 2}, .atk = 15, .atkRange = 5});
    // The casts give both list entries one type, without which the element type of the braced list
    // cannot be deduced.
    for (SoldierBase* u : {static_cast<SoldierBase*>(ogre), static_cast<SoldierBase*>(demon)}) {
        u->SetEnemy(foe);
        u->SetState(ERoleState::Attacking);
        u->Attack(Damage{});
    }
    // Both strikes land on the same foe: 100 - 20 - 15 = 65.
    EXPECT_FLOAT_EQ(foe->battleData.hp, 65);
    auto crack = EffectsNamed(OgreHero::STRIKE_EFFECT);
    ASSERT_EQ(crack.size(), 1u);
    // The crack is placed from the ogre's own position (2, 0, 3), one unit further along z and
    // just above the ground, while the demon's flame below appears at the foe's position.
    EXPECT_EQ(crack[0]->position, Vector3(2, 0.02f, 4));
    auto flame = EffectsNamed(DemonSoldier::STRIKE_EFFECT);
    ASSERT_EQ(flame.size(), 1u);
    EXPECT_EQ(flame[0]->position, Vector3(0, 0, 1));
    // Without a target the demon shows nothing.
    demon->SetEnemy(nullptr);
    demon->Attack(Damage{});
    EXPECT_EQ(EffectsNamed(DemonSoldier::STRIKE_EFFECT).size(), 1u);
}

TEST_F(RosterTest, BurrowerDigsInToSetOffAndSurfacesAtItsTarget) {
    RecordingAnim* anim = nullptr;
    auto* burrower = MakeAnimated<BurrowSoldier>({.id = IDS::Burrow, .pos = {0, 0, 0}}, &anim);
    auto* bodyGo = engine::GameObject::Create("burrow_body");
    bodyGo->transform()->SetParent(burrower->transform(), false);
    // The unit is not built from a template, so its body is wired by hand. The dig moves this
    // child up and down separately from the unit's root.
    burrower->body = bodyGo->transform();
    SoldierBase* foe = Enrolled({.id = 30002, .enemy = false, .pos = {3, 0, 8}});
    burrower->StartBattle();
    burrower->SetEnemy(foe);
    // Forgets the requests made so far, so front() is the first one caused by setting off.
    anim->requests.clear();
    burrower->SetState(ERoleState::Moving);
    ASSERT_EQ(anim->requests.front(), "Other0") << "digging in as it sets off";
    // Reports the end of the dig-in clip by hand. This is the step that carries the burrower to
    // its attack position and starts the surfacing clip.
    burrower->OtherAnimEnd(0);
    EXPECT_EQ(anim->requests.back(), "Other1");
    const Vector3 aim = foe->AttackPos(burrower);
    EXPECT_FLOAT_EQ(burrower->transform()->position().x, aim.x);
    EXPECT_FLOAT_EQ(burrower->transform()->position().z, aim.z);
    // The root is already at the target while the body still sits below it, so the rise is a local
    // movement of the body alone.
    EXPECT_FLOAT_EQ(bodyGo->transform()->localPosition().y, -BurrowSoldier::SURFACE_DEPTH);
    // Turns the rise time into frames at 60 a second. The two extra frames cover the fraction lost
    // in the cast.
    Frames(static_cast<int>(BurrowSoldier::SURFACE_TIME * 60) + 2);
    EXPECT_FLOAT_EQ(bodyGo->transform()->localPosition().y, 0) << "back up after the rise";

    // Going straight into a fight needs no digging.
    anim->requests.clear();
    // Leaves Moving first, so the change into Attacking is tested from a standing state and not
    // from the middle of a walk.
    burrower->SetState(ERoleState::FindTarget);
    burrower->SetState(ERoleState::Attacking);
    for (const auto& r : anim->requests)
        EXPECT_NE(r, "Other0");
}

TEST_F(RosterTest, StormGuardCannotBeHurtAndFadesTwelveSecondsAfterItsFirstFrame) {
    auto* guard = Make<ThunderKingSummon>({.id = 50001, .enemy = false, .hp = 50});
    auto* foe = Make({.id = 20001});
    EXPECT_EQ(guard->Injured(Hit(foe, 1000)), 0);
    EXPECT_FLOAT_EQ(guard->battleData.hp, 50);
    guard->StartBattle();
    // 715 frames are about 11.9 s, just short of the limit, and the 10 frames after them reach
    // about 12.1 s, so the end is pinned to a narrow window around 12 s.
    Frames(12 * 60 - 5);
    EXPECT_FALSE(guard->isDead);
    Frames(10);
    EXPECT_TRUE(guard->isDead);
    EXPECT_EQ(guard->State(), ERoleState::End);
    EXPECT_EQ(battle->died.size(), 1u);
}

TEST_F(RosterTest, WallArcherFlashesOnlyWhenRefreshed) {
    auto* archer = Make<WallArcherHero>({.id = IDS::wallArcher, .enemy = false});
    auto* flash = engine::GameObject::Create("flash");
    flash->transform()->SetParent(archer->transform(), false);
    flash->SetActive(false);
    auto* ps = flash->AddComponent<engine::ParticleSystem>();
    archer->upgradePs = ps;
    SoldierData data = archer->soldierData;
    // The two calls use the same data and side and differ in the last argument alone, so the flash
    // can only come from the refresh.
    archer->InitData(data, false, false);
    EXPECT_FALSE(flash->activeSelf());
    archer->InitData(data, false, true);
    EXPECT_TRUE(flash->activeSelf());
    EXPECT_TRUE(ps->isPlaying());
}

} // namespace
