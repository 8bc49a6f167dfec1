// Each hero's skill or passive on a small battle of its own.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/app/Reg.h"
#include "game/battle/HeroSkillFixture.h"
#include "game/battle/IceBuff.h"
#include "game/battle/SoldierUtil.h"
#include "game/battle/WallBuilding.h"
#include "game/battle/units/Alchemist.h"
#include "game/battle/units/ApolloHero.h"
#include "game/battle/units/ArchonHero.h"
#include "game/battle/units/Dante.h"
#include "game/battle/units/Dracula.h"
#include "game/battle/units/ElementalEnvoy.h"
#include "game/battle/units/FrostEarl.h"
#include "game/battle/units/Machinist.h"
#include "game/battle/units/MoonGod.h"
#include "game/battle/units/RobinHood.h"
#include "game/battle/units/TarotMaster.h"
#include "game/battle/units/ThunderKing.h"
#include "game/battle/units/ThunderKingSummon.h"
#include "game/battle/units/Zeus.h"
#include "game/player/AttributeData.h"
#include "game/screens/BattleCanvas.h"

using namespace heroskill_test;
using engine::Vector3;

namespace {

// Shots go nowhere; the tests count them through the hero.
class NoEmitter : public IBulletEmitter {
public:
    // The callback is dropped without being called, so no bullet is ever set up and no shot lands
    // on anyone.
    void CreateBall(Vector3, SoldierBase*, engine::Transform*, float, std::function<void(Bullet*)>,
                    Vector3) override {}
    void CreateBall(Vector3, Vector3, engine::Transform*, float, std::function<void(Bullet*)>,
                    Vector3) override {}
    void AutoRecycleAllBullet() override {}
};

// Shared ground for the hero tests: effects are recorded in shown instead of being created, and
// shooting heroes get an emitter that makes nothing. A derived SetUp has to call this one first,
// and a derived TearDown has to call this one last.
class HeroKindsTest : public HeroSkillTest {
protected:
    void SetUp() override {
        HeroSkillTest::SetUp();
        // Returns null because no effect object exists. The lambda holds this fixture's address,
        // so it must not be called once the fixture is gone.
        UnitHooks::showEffect = [this](const std::string& name, Vector3 p, engine::Transform* parent, float) {
            shown.push_back({name, p, parent});
            return static_cast<engine::Behaviour*>(nullptr);
        };
        ShooterAnimHero::emitterFactory = [](const std::string&, ShooterAnimHero*) {
            return std::make_unique<NoEmitter>();
        };
    }
    void TearDown() override {
        // The factory and the automatic battle flag are static and would carry over into the next
        // test. Resetting them here also covers a test that a failed ASSERT ends early.
        ShooterAnimHero::emitterFactory = {};
        Core::Reg::IsAutoBattle = false;
        HeroSkillTest::TearDown();
    }
    // Counts exact name matches; each comparison adds 0 or 1.
    int Shown(const std::string& name) const {
        int n = 0;
        for (const auto& s : shown)
            n += s.name == name;
        return n;
    }
    struct Shown_ {
        std::string name;
        Vector3 position;
        // Null when the effect stands free in the world rather than following an object.
        engine::Transform* parent;
    };
    std::vector<Shown_> shown;
};

// ----- Spot skills -----

struct AreaCase {
    // Becomes part of the test's name, so it may hold only letters and digits.
    const char* name;
    int id;
    const char* effect;
    // Seconds from the cast to the blow. The test looks 0.05 s before and 0.05 s after this
    // moment.
    float startTime;
};

class AreaSkill : public HeroKindsTest, public ::testing::WithParamInterface<AreaCase> {
protected:
    // Returning the base pointer gives all three hero types one common type, which the conditional
    // expression that picks the hero needs.
    template <typename T> SoldierBase* MakeArea(int id) {
        return Hero<T>({.id = id, .atk = 21, .atkRange = 40});
    }
};

TEST_P(AreaSkill, HitsEveryEnemyInReachOnceForTheSameAmountAfterItsStartTime) {
    const AreaCase& c = GetParam();
    // The row gives a mana cost of 25 and a damage factor of 2.5.
    BindSkills({SkillRow(c.id, 25, 2.5f)});
    SoldierBase* hero = c.id == 30002   ? MakeArea<ArchonHero>(c.id)
                        : c.id == 30003 ? MakeArea<MoonGod>(c.id)
                                        : MakeArea<Zeus>(c.id);
    Place(hero);
    // 21 x 2.5 = 52.5, cut to 52.
    EXPECT_FLOAT_EQ(hero->skillDamage.atk, 52);
    SoldierBase* target = Enemy({.pos = Vector3(1, 0, -20), .hp = 500}, "target");
    // The strike is centred on x 0, z -20, so this enemy is 2.9 away and the next one 3.2. The
    // edge of the reach must fall between them.
    SoldierBase* near = Enemy({.pos = Vector3(0, 0, -22.9f), .hp = 500}, "near");
    SoldierBase* far = Enemy({.pos = Vector3(0, 0, -23.2f), .hp = 500}, "far");
    // Has to be on before the cast, since it decides where the skill is aimed.
    Core::Reg::IsAutoBattle = true;
    hero->SetEnemy(target);
    mp = 100;
    hero->ReleaseSkill(0, hero->MpCost());
    // Automatic battle aims at the target's depth on the centre line.
    ASSERT_EQ(Shown(c.effect), 1);
    EXPECT_FLOAT_EQ(shown.back().position.x, 0);
    EXPECT_FLOAT_EQ(shown.back().position.z, -20);
    EXPECT_FLOAT_EQ(mp, 75);
    // Casting empties the hero's own bar, which then has to fill again before the next cast.
    EXPECT_FLOAT_EQ(hero->Bar()->currentHp, 0);

    world.RunFor(c.startTime - 0.05f);
    EXPECT_FLOAT_EQ(target->battleData.hp, 500);
    world.RunFor(0.1f);
    // 500 - 52 = 448. The nearer enemy loses the same amount, so damage does not fall off with
    // distance.
    EXPECT_FLOAT_EQ(target->battleData.hp, 448);
    EXPECT_FLOAT_EQ(near->battleData.hp, 448);
    EXPECT_FLOAT_EQ(far->battleData.hp, 500);
    // Three more seconds show that the effect strikes once and does not go on hurting those who
    // stay in it.
    world.RunFor(3);
    EXPECT_FLOAT_EQ(target->battleData.hp, 448);
    EXPECT_FLOAT_EQ(near->battleData.hp, 448);
}

INSTANTIATE_TEST_SUITE_P(Heroes, AreaSkill,
                         ::testing::Values(AreaCase{"Archon", 30002, "ArchonSkillEffect", 0.2f},
                                           AreaCase{"MoonGod", 30003, "MoonGodSkill", 1.2f},
                                           AreaCase{"Zeus", 30004, "ZeusSkill", 0.3f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeroKindsTest, MoonfireFreezesEachUnitItReachesOnceInItsLife) {
    // A factor of 0.01 on an attack of 100 makes each strike worth 1 point, so the enemies live
    // through both moonfires.
    BindSkills({SkillRow(30003, 25, 0.01f)});
    auto* moon = Hero<MoonGod>({.id = 30003, .atk = 100, .atkRange = 40});
    Place(moon);
    SoldierBase* before = Enemy({.pos = Vector3(0, 0, -20), .hp = 500}, "frozenBefore");
    SoldierBase* fresh = Enemy({.pos = Vector3(1, 0, -20), .hp = 500}, "fresh");
    SoldierBase* other = Enemy({.pos = Vector3(-1, 0, -20), .hp = 500}, "other");
    // The first unit reached has been frozen before (by an ice tower); the others are still frozen.
    before->AddBuff<IceBuff>();
    // Long enough for the ice to run out before the first moonfire.
    world.RunFor(2.5);
    // HasBuff still answers true for a buff that has ended, while GetBuffsByType lists only those
    // still running. The pair of checks shows a unit that was frozen once and is free again.
    ASSERT_TRUE(before->HasBuff<IIceBuffer>());
    EXPECT_TRUE(before->GetBuffsByType<IIceBuffer>().empty());

    // Calling ShowEffect directly skips the cast, so neither mana nor the cooldown bar plays a
    // part. The 1.3 s that follow carry the battle past the strike at 1.2 s.
    moon->ShowEffect(Vector3(0, 0.1f, -20), 0);
    world.RunFor(1.3);
    EXPECT_TRUE(before->GetBuffsByType<IIceBuffer>().empty());
    EXPECT_EQ(fresh->GetBuffsByType<IIceBuffer>().size(), 1u);
    EXPECT_EQ(other->GetBuffsByType<IIceBuffer>().size(), 1u);
    // The ice halves the walking speed; it does not stop the unit.
    EXPECT_FLOAT_EQ(fresh->MoveSpeedRate(), 0.5f);

    // A second moonfire after the freeze ran out freezes no one again.
    world.RunFor(2.5);
    moon->ShowEffect(Vector3(0, 0.1f, -20), 0);
    world.RunFor(1.3);
    EXPECT_TRUE(fresh->GetBuffsByType<IIceBuffer>().empty());
    EXPECT_FLOAT_EQ(fresh->MoveSpeedRate(), 1);
}

// ----- Battle-wide skills -----

TEST_F(HeroKindsTest, TheDoomCardLowersTheDefenceOfEveryEnemy) {
    // 0.2 is the share of defence taken away: 10 x 0.8 = 8 and 5 x 0.8 = 4.
    BindSkills({SkillRow(30005, 30, 0.2f)});
    auto* tarot = Hero<TarotMaster>({.id = 30005});
    Place(tarot);
    SoldierBase* a = Enemy({.pos = Vector3(0, 0, -20), .defense = 10}, "a");
    SoldierBase* b = Enemy({.pos = Vector3(3, 0, -30), .defense = 5}, "b");
    tarot->ReleaseSkill(0, tarot->MpCost());
    EXPECT_FLOAT_EQ(a->Defense(), 8);
    EXPECT_FLOAT_EQ(b->Defense(), 4);
    // One effect for each enemy. The second stands 10 further off than the first and is reached
    // all the same.
    EXPECT_EQ(Shown("FearEffect"), 2);
    EXPECT_FLOAT_EQ(mp, 70);
    // The debuff lasts.
    world.RunFor(30);
    EXPECT_FLOAT_EQ(a->Defense(), 8);
}

TEST_F(HeroKindsTest, ElementalFlowRaisesTheOtherPlacedHeroesBarsAndEmptiesHerOwn) {
    // The envoy's 5 is the amount added to each bar. The Archon's bar goes 25 - 25 = 0 and then up
    // to 5, and Zeus's goes 40 - 10 = 30 and then up to 35.
    BindSkills({SkillRow(30006, 40, 5), SkillRow(30002, 25, 1), SkillRow(30004, 40, 1)});
    auto* envoy = Hero<ElementalEnvoy>({.id = 30006});
    auto* archon = Hero<ArchonHero>({.id = 30002});
    auto* zeus = Hero<Zeus>({.id = 30004});
    for (SoldierBase* h : std::vector<SoldierBase*>{envoy, archon, zeus})
        Place(h);
    archon->Bar()->ReduceHp(25);
    zeus->Bar()->ReduceHp(10);
    envoy->ReleaseSkill(0, envoy->MpCost());
    EXPECT_FLOAT_EQ(archon->Bar()->currentHp, 5);
    // Never past full.
    EXPECT_FLOAT_EQ(zeus->Bar()->currentHp, 35);
    // The caster gets no share of her own flow; her bar is left empty by the cast.
    EXPECT_FLOAT_EQ(envoy->Bar()->currentHp, 0);
    EXPECT_FLOAT_EQ(mp, 60);
}

TEST_F(HeroKindsTest, ApolloAndTheMachinistStrengthenTheWallArchersForTheSkillsTime) {
    // The last number is the skill's time in seconds: 6 for Apollo and 8 for the Machinist.
    BindSkills({SkillRow(30009, 30, 0.25f, 6), SkillRow(30010, 35, 0.5f, 8)});
    SoldierBase* wall = Make({.id = 1, .enemy = false, .hp = 1000}, "wall");
    // The archers are found through the battle's wall, so it has to be set before either skill is
    // cast.
    battle->wallBuilding = wall;
    std::vector<SoldierBase*> archers;
    for (int i = 0; i < 2; ++i) {
        SoldierBase* a = Make({.id = 2, .enemy = false, .atk = 40, .atkSpeed = 1}, "archer");
        a->transform()->SetParent(wall->transform(), false);
        archers.push_back(a);
    }
    // A tower standing on the wall is no archer.
    SoldierBase* tower = Make({.id = 10001, .enemy = false, .atk = 40, .atkSpeed = 1}, "tower");
    // The tower is a child of the wall just like the archers, so the skills cannot go by the
    // parent alone.
    tower->transform()->SetParent(wall->transform(), false);

    auto* apollo = Hero<ApolloHero>({.id = 30009});
    auto* machinist = Hero<Machinist>({.id = 30010});
    Place(apollo);
    Place(machinist);
    apollo->ReleaseSkill(0, apollo->MpCost());
    machinist->ReleaseSkill(0, machinist->MpCost());
    for (SoldierBase* a : archers) {
        // AtkSpeed is the time between shots, so smaller is faster: 1 / 1.25 = 0.8. Attack grows
        // by half, 40 x 1.5 = 60. The two buffs run side by side without replacing each other.
        EXPECT_FLOAT_EQ(a->AtkSpeed(), 0.8f);
        EXPECT_FLOAT_EQ(a->Atk(), 60);
    }
    EXPECT_FLOAT_EQ(tower->AtkSpeed(), 1);
    EXPECT_FLOAT_EQ(tower->Atk(), 40);
    EXPECT_EQ(Shown("UpSpeedEffect"), 2);
    EXPECT_EQ(Shown("UpAttackEffect"), 2);

    // At 6.1 s Apollo's buff is over while the Machinist's still runs. Two seconds later, at 8.1
    // s, that one has ended too.
    world.RunFor(6.1);
    EXPECT_FLOAT_EQ(archers[0]->AtkSpeed(), 1);
    EXPECT_FLOAT_EQ(archers[0]->Atk(), 60);
    world.RunFor(2);
    EXPECT_FLOAT_EQ(archers[0]->Atk(), 40);
}

// Skills whose work lands on the archers, the enemies, the other heroes' bars or the hero's own pace show
// themselves on the hero who cast them, so a player always sees the cast.
struct CastCase {
    // Used as the test's name, so letters and digits only.
    const char* label;
    int id;
    const char* effect;
};

class CastEffect : public HeroKindsTest, public ::testing::WithParamInterface<CastCase> {
protected:
    // Robin Hood alone is given a range here: 30 covers the enemy, who stands about 18 away from
    // him. An id with no case of its own becomes a Machinist.
    SoldierBase* MakeHero(int id) {
        switch (id) {
        case 30005:
            return Hero<TarotMaster>({.id = id});
        case 30006:
            return Hero<ElementalEnvoy>({.id = id});
        case 30008:
            return Hero<RobinHood>({.id = id, .atkRange = 30});
        case 30009:
            return Hero<ApolloHero>({.id = id});
        default:
            return Hero<Machinist>({.id = id});
        }
    }
};

TEST_P(CastEffect, ACastShowsTheSkillsEffectWhereTheHeroStandsAndARefusedOneShowsNothing) {
    const CastCase& c = GetParam();
    BindSkills({SkillRow(c.id, 30, 0.2f, 5)});
    SoldierBase* hero = MakeHero(c.id);
    // Off the centre line and above the ground, so an effect shown at the origin or at the enemy
    // would not pass for one at the hero.
    hero->transform()->SetPosition(Vector3(1.3f, 3, -38));
    Place(hero);
    Enemy({.pos = Vector3(0, 0, -20)});

    // Too little mana: the tap is refused and nothing is shown.
    mp = 10;
    // CheckReleaseSkill is the way in that can refuse a cast: 10 mana does not cover the cost of
    // 30.
    hero->CheckReleaseSkill(0);
    EXPECT_EQ(Shown(c.effect), 0);

    mp = 100;
    hero->CheckReleaseSkill(0);
    ASSERT_EQ(Shown(c.effect), 1);
    // A skill may show other effects as well, so the entries are picked by name rather than by
    // their place in the list.
    for (const auto& s : shown)
        if (s.name == c.effect) {
            EXPECT_NEAR((s.position - Vector3(1.3f, 3, -38)).magnitude(), 0, 1e-4f);
            EXPECT_EQ(s.parent, nullptr) << "an effect under the hero would turn with him";
        }
}

INSTANTIATE_TEST_SUITE_P(Heroes, CastEffect,
                         ::testing::Values(CastCase{"DoomCard", 30005, TarotMaster::SKILL_EFFECT_NAME},
                                           CastCase{"ElementalFlow", 30006,
                                                    ElementalEnvoy::SKILL_EFFECT_NAME},
                                           CastCase{"ArrowStorm", 30008, RobinHood::SKILL_EFFECT_NAME},
                                           CastCase{"SunBlessing", 30009, ApolloHero::SKILL_EFFECT_NAME},
                                           CastCase{"Overdrive", 30010, Machinist::SKILL_EFFECT_NAME}),
                         [](const ::testing::TestParamInfo<CastCase>& info) { return info.param.label; });

TEST_F(HeroKindsTest, ElementalFlowShowsOnEveryHeroWhoseCooldownItMovesAhead) {
    // Zeus gets no skill row because he is never placed and casts nothing in this test.
    BindSkills({SkillRow(30006, 40, 5), SkillRow(30002, 25, 1)});
    auto* envoy = Hero<ElementalEnvoy>({.id = 30006, .pos = Vector3(0, 3, -38)});
    auto* archon = Hero<ArchonHero>({.id = 30002, .pos = Vector3(-1.3f, 3, -38)});
    Place(envoy);
    Place(archon);
    // A hero off the grid has a health bar, which the flow leaves alone.
    Hero<Zeus>({.id = 30004, .pos = Vector3(5, 0, -30)})->StartBattle();
    archon->Bar()->ReduceHp(25);
    envoy->ReleaseSkill(0, envoy->MpCost());
    std::vector<float> xs;
    for (const auto& s : shown)
        if (s.name == ElementalEnvoy::SKILL_EFFECT_NAME)
            xs.push_back(s.position.x);
    // The order in which the heroes are visited is not part of the rule, so the positions are
    // sorted before they are compared.
    std::sort(xs.begin(), xs.end());
    // The Archon at -1.3 and the envoy herself at 0. An entry at 5 would mean the flow had reached
    // Zeus off the grid.
    ASSERT_EQ(xs.size(), 2u);
    EXPECT_NEAR(xs[0], -1.3f, 1e-4f);
    EXPECT_NEAR(xs[1], 0, 1e-4f);
}

// ----- Robin Hood's arrow storm -----

class ArrowStorm : public HeroKindsTest {
protected:
    void SetUp() override {
        HeroKindsTest::SetUp();
        // 0.5 is the share added to the attack during the storm: 40 x 1.5 = 60.
        BindSkills({SkillRow(30008, 30, 0.5f)});
        // The fixture keeps the recording animator, since the storm changes the animation's speed
        // along with the time between shots.
        robin = Hero<RobinHood>({.id = 30008, .atk = 40, .atkRange = 12, .atkSpeed = 0.9f}, &anim);
        Place(robin);
    }
    RobinHood* robin = nullptr;
    RecordingAnim* anim = nullptr;
};

TEST_F(ArrowStorm, TwentyQuickShotsThenTheNormalPaceReturns) {
    robin->ReleaseSkill(0, robin->MpCost());
    EXPECT_EQ(robin->State(), ERoleState::Attacking);
    // The time between shots drops from 0.9 to 0.2 s, and the animation runs four times as fast.
    EXPECT_FLOAT_EQ(robin->battleData.atkSpeed, 0.2f);
    EXPECT_FLOAT_EQ(anim->speed, 4);
    EXPECT_FLOAT_EQ(robin->Atk(), 60);
    EXPECT_FLOAT_EQ(mp, 70);
    // The storm is counted in shots, not in seconds. Each direct call to Attack is one shot, so 19
    // calls leave it running and the twentieth ends it.
    for (int i = 0; i < 19; ++i)
        robin->Attack(Damage{});
    EXPECT_TRUE(robin->InFastShoot());
    EXPECT_FLOAT_EQ(robin->battleData.atkSpeed, 0.2f);
    robin->Attack(Damage{});
    EXPECT_FALSE(robin->InFastShoot());
    EXPECT_FLOAT_EQ(robin->battleData.atkSpeed, 0.9f);
    EXPECT_FLOAT_EQ(anim->speed, 1);
    EXPECT_FLOAT_EQ(robin->Atk(), 40);
    // No game time has passed since the cast, so the attack buff is taken off by the last shot and
    // not by a timer.
    EXPECT_TRUE(robin->GetBuffsByType<IAttackBuffer>().empty());
    // Ordinary shots after the storm change nothing.
    robin->Attack(Damage{});
    EXPECT_FLOAT_EQ(robin->battleData.atkSpeed, 0.9f);
}

TEST_F(ArrowStorm, ABattleEndingDuringTheStormRestoresTheNormalPace) {
    robin->ReleaseSkill(0, robin->MpCost());
    for (int i = 0; i < 7; ++i)
        robin->Attack(Damage{});
    // Only 7 of the 20 shots are spent, so the shot count cannot have ended the storm. GameOver
    // itself has to restore the pace, the animation and the attack.
    robin->GameOver(true);
    EXPECT_EQ(robin->State(), ERoleState::End);
    EXPECT_FALSE(robin->InFastShoot());
    EXPECT_FLOAT_EQ(robin->battleData.atkSpeed, 0.9f);
    EXPECT_FLOAT_EQ(anim->speed, 1);
    EXPECT_FLOAT_EQ(robin->Atk(), 40);
    // A second result is ignored and leaves the pace alone.
    robin->GameOver(false);
    EXPECT_FLOAT_EQ(robin->battleData.atkSpeed, 0.9f);
}

TEST_F(ArrowStorm, ASecondStormDuringTheFirstKeepsTheNormalPaceToComeBackTo) {
    // A cost of 0 lets the skill be cast twice without mana or waiting coming into it.
    robin->ReleaseSkill(0, 0);
    for (int i = 0; i < 5; ++i)
        robin->Attack(Damage{});
    robin->ReleaseSkill(0, 0);
    // The count starts over: the 5 shots already fired are forgotten, and a full 20 are needed
    // again.
    EXPECT_EQ(robin->ShootCount(), 0);
    // The second cast does not stack a second attack buff on the first.
    EXPECT_EQ(robin->GetBuffsByType<IAttackBuffer>().size(), 1u);
    for (int i = 0; i < 20; ++i)
        robin->Attack(Damage{});
    // When the second cast comes, the current pace is the storm's 0.2. Saving that as the normal
    // pace would leave him shooting fast for good, so the 0.9 saved by the first cast has to
    // survive.
    EXPECT_FLOAT_EQ(robin->battleData.atkSpeed, 0.9f);
}

// ----- The Thunder King's storm guards -----

class StormGuards : public HeroKindsTest {
protected:
    // Gives the king what his summon relies on: a table row for the guard, a point where sent
    // units appear and a known wall width.
    void SetUp() override {
        HeroKindsTest::SetUp();
        SoldierModel guard;
        guard.id = 50001;
        guard.prefab = "ThunderKingSummon";
        guard.atkRange = 1.3f;
        guard.atkSpeed = 1;
        guard.runSpeed = 3;
        // The table has to be bound before the cast, because the guards are built from this row.
        testutil::BindRows<Tessel::Table::Table<SoldierModel>>(std::vector<SoldierModel>{guard});
        BindSkills({SkillRow(30001, 30, 1)});
        engine::GameObject* pos = engine::GameObject::Create("createSoldierPos");
        pos->transform()->SetPosition(Vector3(0, 0, -10));
        battle->createSoldierPos = pos->transform();
        // The wall's width is static, so the old value is kept here and put back in TearDown for
        // the tests that follow.
        savedWidth = WallBuilding::WallWidth();
        WallBuilding::SetWallWidth(10);
    }
    void TearDown() override {
        WallBuilding::SetWallWidth(savedWidth);
        testutil::Unbind<Tessel::Table::Table<SoldierModel>>();
        HeroKindsTest::TearDown();
    }
    // Reads the battle's live list of defenders, so a guard that has left the list is no longer
    // returned. An empty reference or a unit of another type gives null from the cast and is
    // skipped.
    std::vector<ThunderKingSummon*> Guards() const {
        std::vector<ThunderKingSummon*> out;
        for (const auto& ref : battle->defenceSoldiers)
            if (auto* g = dynamic_cast<ThunderKingSummon*>(ref.get()))
                out.push_back(g);
        return out;
    }
    float savedWidth = 0;
};

TEST_F(StormGuards, FiveGuardsInARowThatCannotBeHurtAndFadeTwelveSecondsAfterTheirFirstFrame) {
    auto* king = Hero<ThunderKing>({.id = 30001, .atk = 33});
    Place(king);
    king->ReleaseSkill(0, king->MpCost());
    EXPECT_FLOAT_EQ(mp, 70);
    std::vector<ThunderKingSummon*> guards = Guards();
    ASSERT_EQ(guards.size(), 5u);
    // One row spanning nine tenths of the wall's width, where sent units appear.
    std::vector<float> xs;
    for (ThunderKingSummon* g : guards) {
        xs.push_back(g->transform()->position().x);
        EXPECT_NEAR(g->transform()->position().z, -10, 1e-4f);
        EXPECT_FALSE(g->isEnemy);
        EXPECT_TRUE(g->OnlySetOneTarget);
        // A guard strikes with the king's own attack; the table row above sets none.
        EXPECT_FLOAT_EQ(g->battleData.atk, 33);
        EXPECT_FLOAT_EQ(g->battleData.hp, 2147483648.0f);
        ASSERT_NE(g->Bar(), nullptr);
        // The guard's bar is not a cooldown. It holds the 12 seconds of life and runs down.
        EXPECT_FALSE(g->Bar()->isCD);
        EXPECT_FLOAT_EQ(g->Bar()->totalHp, 12);
    }
    // The storm over the king, and each guard stepping out of smoke where it stands.
    ASSERT_EQ(Shown(ThunderKing::SKILL_EFFECT_NAME), 1);
    EXPECT_EQ(Shown(ThunderKing::SUMMON_EFFECT_NAME), 5);
    for (const auto& s : shown)
        if (s.name == ThunderKing::SUMMON_EFFECT_NAME) {
            EXPECT_NEAR(s.position.z, -10, 1e-4f);
        }
    std::sort(xs.begin(), xs.end());
    // 10 x 0.9 = 9, shared by five guards, gives cells 1.8 wide. Their centres are at -3.6, -1.8,
    // 0, 1.8 and 3.6.
    const float expected[] = {-3.6f, -1.8f, 0, 1.8f, 3.6f};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_NEAR(xs[i], expected[i], 1e-4f);
    // The formation cell size is back for the next builder.
    EXPECT_FLOAT_EQ(SoldierUtil::gridSize.x, SoldierUtil::originSize.x);

    SoldierBase* foe = Enemy({.pos = Vector3(0, 0, -12), .atk = 500}, "foe");
    // The hit reports 0 damage and the health stays as it was, so the guard ignores the blow
    // instead of merely outlasting it.
    EXPECT_EQ(guards[0]->Injured(Hit(foe, 500)), 0);
    EXPECT_FLOAT_EQ(guards[0]->battleData.hp, 2147483648.0f);

    // Guards may be destroyed when their time is up. A Ref turns empty then, where a plain pointer
    // would be left dangling.
    std::vector<engine::Ref<ThunderKingSummon>> refs(guards.begin(), guards.end());
    world.RunFor(11.9);
    for (const auto& g : refs) {
        ASSERT_TRUE(g);
        EXPECT_FALSE(g->isDead);
        // The bar shows the life left.
        EXPECT_NEAR(g->Bar()->currentHp, 0.1f, 0.05f);
    }
    // 12.1 s in all, just past the end of their life. A guard may be marked dead or already gone,
    // and both count.
    world.RunFor(0.2);
    for (const auto& g : refs)
        EXPECT_TRUE(!g || g->isDead);
    // The faded guards have left the defenders' list too, so nothing goes on treating them as part
    // of the side.
    EXPECT_TRUE(Guards().empty());
}

// ----- Dracula's blood pact -----

TEST_F(HeroKindsTest, EveryBiteMendsTheWallInWholePointsCarryingTheFractions) {
    // No mana cost, as the pact works by itself. 0.1 is the share of each hit that goes to the
    // wall.
    BindSkills({SkillRow(30007, 0, 0.1f)});
    SoldierBase* wall = Make({.id = 1, .enemy = false, .hp = 1000}, "wall");
    battle->wallBuilding = wall;
    auto* canvas = engine::GameObject::Create("BattleCanvas")->AddComponent<BattleCanvas>();
    canvas->InitWallHp(wall, 1000, false);
    // The wall's health and the HUD bar are separate values. Both are brought to 900 here, so the
    // later checks can tell whether a bite moves them together.
    wall->battleData.hp = 900;
    canvas->ReduceWallHp(100);
    auto* dracula = Hero<Dracula>({.id = 30007});
    Place(dracula);
    SoldierBase* foe = Enemy({.pos = Vector3(0, 0, -12), .hp = 1000}, "foe");

    struct Case {
        float hit;
        float wallAfter;
        float remainder;
    };
    // 0.1 x 25 = 2.5: 2 now and 0.5 carried; 2.5 + 0.5 = 3; then 2 again; a hit of 4 gives 0.4 + 0.5.
    const Case cases[] = {{25, 902, 0.5f}, {25, 905, 0}, {25, 907, 0.5f}, {4, 907, 0.9f}, {1, 908, 0}};
    // The order matters: each case starts from the wall health and the fraction left by the one
    // before. The last bite gives 0.1 + 0.9 = 1, a whole point made up almost wholly of what was
    // carried.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wallAfter);
        dracula->AttackForTarget(foe, Hit(dracula, c.hit), true);
        EXPECT_FLOAT_EQ(wall->battleData.hp, c.wallAfter);
        EXPECT_FLOAT_EQ(canvas->WallHpBar().value, c.wallAfter);
        EXPECT_NEAR(dracula->Remainder(), c.remainder, 1e-4f);
    }
    // A refused hit mends nothing; the wall never passes its maximum.
    foe->SetState(ERoleState::End);
    // A hit of 100 would be worth 10 points, so an unchanged 908 shows that mending depends on the
    // hit being accepted.
    dracula->AttackForTarget(foe, Hit(dracula, 100), true);
    EXPECT_FLOAT_EQ(wall->battleData.hp, 908);
    // Enough health to survive a hit of 5000.
    SoldierBase* big = Enemy({.pos = Vector3(0, 0, -12), .hp = 1e6f}, "big");
    // 5000 x 0.1 = 500 would bring the wall to 1408; both the wall and the bar stop at 1000.
    dracula->AttackForTarget(big, Hit(dracula, 5000), true);
    EXPECT_FLOAT_EQ(wall->battleData.hp, 1000);
    EXPECT_FLOAT_EQ(canvas->WallHpBar().value, 1000);
}

// ----- Passive heroes -----

TEST_F(HeroKindsTest, KillBonusesJoinTheBattleTotalsWhicheverStartsFirst) {
    BindSkills({SkillRow(30011, 0, 0.1f), SkillRow(30013, 0, 0.2f)});
    // With heroes first, their bonus must still be there when the battle works out its totals.
    // With the battle first, it must be added to totals already made.
    for (bool heroesFirst : {true, false}) {
        SCOPED_TRACE(heroesFirst);
        // Each pass needs a battle that has not started yet, so the old one is destroyed and a
        // frame is run before the new one is made.
        engine::Destroy(battle->gameObject());
        Frames(1);
        battle = engine::GameObject::Create("battle")->AddComponent<RecordingBattle>();
        auto talents = std::make_shared<AttributeData>();
        talents->AddAttribute(AttributeType::BonusGold, 0.25f);
        // The talents go in before anything starts, so the heroes' bonuses have to add to them and
        // not replace them.
        battle->attributeData = talents;
        auto* alchemist = Hero<Alchemist>({.id = 30011});
        auto* dante = Hero<Dante>({.id = 30013});
        if (heroesFirst) {
            alchemist->StartBattle();
            dante->StartBattle();
            battle->StartBattle();
        } else {
            battle->StartBattle();
            alchemist->StartBattle();
            dante->StartBattle();
        }
        // 1 + 0.25 from the talents + 0.1 from the Alchemist = 1.35. Experience has only Dante's
        // share, 1 + 0.2 = 1.2.
        EXPECT_FLOAT_EQ(battle->killCoinRate, 1.35f);
        EXPECT_FLOAT_EQ(battle->killExpRate, 1.2f);
        EXPECT_FLOAT_EQ(battle->GetAttributeByType(AttributeType::BonusGold), 0.35f);
    }
}

TEST_F(HeroKindsTest, TheFrostGuardRaisesTheWallsDefence) {
    BindSkills({SkillRow(30012, 0, 0.1f)});
    SoldierBase* wall = Make({.id = 1, .enemy = false, .hp = 1000, .defense = 10}, "wall");
    battle->wallBuilding = wall;
    auto* earl = Hero<FrostEarl>({.id = 30012});
    Place(earl);
    // Placing the hero changes nothing at once; the bonus arrives within the next few frames.
    EXPECT_FLOAT_EQ(wall->Defense(), 10);
    Frames(3);
    // 10 + 10 x 0.1 = 11.
    EXPECT_FLOAT_EQ(wall->Defense(), 11);
    // After a minute the bonus has neither run out nor been added a second time.
    world.RunFor(60);
    EXPECT_FLOAT_EQ(wall->Defense(), 11);
}

TEST_F(HeroKindsTest, PassiveHeroesAreNeverCastAndTakeNoTurnFromTheOthers) {
    // All four skills cost 0 mana, so a lack of mana cannot be what keeps them from being cast.
    BindSkills({SkillRow(30011, 0, 0.1f), SkillRow(30012, 0, 0.1f), SkillRow(30013, 0, 0.1f),
                SkillRow(30007, 0, 0.1f)});
    Core::Reg::IsAutoBattle = true;
    world.RunFor(2.5);
    // Puts the last cast far in the past, so no wait between automatic casts is left over. The
    // value also serves as a marker: a hero who took a turn would overwrite it.
    battle->preSkillTime = -100;
    // Given its full size up front, because pointers to its elements are handed to the heroes
    // below.
    std::vector<RecordingAnim*> anims(4);
    std::vector<SoldierBase*> heroes{
        Hero<Alchemist>({.id = 30011}, &anims[0]), Hero<FrostEarl>({.id = 30012}, &anims[1]),
        Hero<Dante>({.id = 30013}, &anims[2]), Hero<Dracula>({.id = 30007, .atkRange = 10}, &anims[3])};
    SoldierBase* foe = Enemy({.pos = Vector3(0, 0, -5), .hp = 1e6f}, "foe");
    // Dracula is the one who attacks, so he gets a target; having no enemy is then not the reason
    // he does not cast.
    heroes[3]->SetEnemy(foe);
    for (size_t i = 0; i < heroes.size(); ++i) {
        SCOPED_TRACE(heroes[i]->soldierData.heroId);
        Place(heroes[i]);
        heroes[i]->CheckReleaseSkill(0);
        Frames(1);
        // The refusal is silent. The player gets no message, as there is nothing to cast.
        EXPECT_TRUE(tips.empty());
        EXPECT_FLOAT_EQ(battle->preSkillTime, -100);
        // No request for the skill animation may appear; other requests are allowed.
        for (const std::string& r : anims[i]->requests)
            EXPECT_NE(r, "ReleaseSkill0");
    }
}

} // namespace
