// Hero skills and mana: skill values by level, the cast refusals, automatic casting with its shared
// spacing, and the cooldown bars of placed heroes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/app/Reg.h"
#include "game/battle/HeroSkillFixture.h"
#include "game/battle/HeroSkillManager.h"
#include "game/battle/MoveSkill.h"
#include "game/battle/units/ArchonHero.h"
#include "game/battle/units/MoonGod.h"
#include "game/battle/units/ThunderKing.h"
#include "game/player/AttributeData.h"
#include "game/screens/BattleCanvas.h"

using namespace heroskill_test;
using engine::Vector3;

namespace {

class HeroSkillValues : public HeroSkillTest {};

// The values grow linearly from the row by level - 1, with level 0 treated as level 1. Value and
// sub value stop at their maximum, while the mana cost goes on rising.
TEST_F(HeroSkillValues, GrowByLevelUpToTheirCapsWhileTheCostHasNone) {
    HeroSkillModel row;
    row.id = 7;
    row.name = "Judgement";
    row.description = "Smites {0}";
    row.cd = 25;
    row.startMpCost = 25;
    row.mpCostAdd = 2;
    row.startValue = 10;
    row.valueAdd = 2;
    row.valueMax = 15;
    row.valueType = ValueFormatType::Percentage;
    row.startSubValue = 6;
    row.subValueAdd = 0.5f;
    row.subValueMax = 7;
    BindSkills({row});

    struct Case {
        int level;
        int levelValue;
        float value;
        float mpCost;
        float subValue;
    };
    // At level 4 the value would be 10 + 3 x 2 = 16 and is held at 15. The cost at level 10 is 25
    // + 9 x 2 = 43, with no limit applied.
    const Case cases[] = {
        {0, 0, 10, 25, 6}, {1, 0, 10, 25, 6}, {2, 1, 12, 27, 6.5f},
        {3, 2, 14, 29, 7}, {4, 3, 15, 31, 7}, {10, 9, 15, 43, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        auto info = HeroSkillManager::Instance().GetHeroSkill(7, c.level);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->levelValue, c.levelValue);
        EXPECT_FLOAT_EQ(info->value, c.value);
        EXPECT_FLOAT_EQ(info->mpCost, c.mpCost);
        EXPECT_FLOAT_EQ(info->subValue, c.subValue);
        // The cooldown field stays at the row's number whatever the level, although the mana cost
        // grows.
        EXPECT_FLOAT_EQ(info->cd, 25);
        EXPECT_EQ(info->name, "Judgement");
        EXPECT_EQ(info->valueType, static_cast<int>(ValueFormatType::Percentage));
    }

    // A level change recomputes every value from the row.
    auto info = HeroSkillManager::Instance().GetHeroSkill(7, 1);
    info->NextLevel();
    EXPECT_EQ(info->level, 2);
    EXPECT_FLOAT_EQ(info->value, 12);
    // Level 5 gives 10 + 4 x 2 = 18, cut to 15, and a cost of 25 + 4 x 2 = 33. Both start from the
    // row again, not from the level 2 values.
    info->ChangeLevel(5);
    EXPECT_FLOAT_EQ(info->value, 15);
    EXPECT_FLOAT_EQ(info->mpCost, 33);

    // An id without a row yields null, so callers have to check the result.
    EXPECT_EQ(HeroSkillManager::Instance().GetHeroSkill(8, 1), nullptr);
}

TEST_F(HeroSkillValues, AHeroTakesItsModelsSkillAtItsLevelAndTheAreaHitFromItsAttack) {
    HeroSkillModel row = SkillRow(30002, 25, 1.5f);
    row.valueAdd = 0.25f;
    BindSkills({row});
    auto* archon = Hero<ArchonHero>({.id = 30002, .atk = 37}, nullptr, 3);
    ASSERT_NE(archon->HeroSkillInfo(), nullptr);
    EXPECT_EQ(archon->HeroSkillInfo()->level, 3);
    // Level 3 adds two steps to the row: 1.5 + 2 x 0.25 = 2.
    EXPECT_FLOAT_EQ(archon->HeroSkillInfo()->value, 2.0f);
    // 37 x 2 = 74 exactly; a level-1 hero's 37 x 1.5 = 55.5 is cut to 55.
    EXPECT_FLOAT_EQ(archon->skillDamage.atk, 74);
    EXPECT_TRUE(archon->skillDamage.valid);
    EXPECT_FALSE(archon->skillDamage.crit);
    // The prepared hit names the hero as the one who deals it and the hero's object as its source.
    EXPECT_EQ(archon->skillDamage.damageRole.get(), archon);
    EXPECT_EQ(archon->skillDamage.damageSource.get(), archon->gameObject());
    EXPECT_FALSE(archon->skillDamage.delayResult);

    auto* low = Hero<ArchonHero>({.id = 30002, .atk = 37});
    EXPECT_FLOAT_EQ(low->skillDamage.atk, 55);
    // The battle bonuses applied at the start leave the prepared hit alone.
    Place(low);
    EXPECT_FLOAT_EQ(low->skillDamage.atk, 55);

    // A model without a skill gives the hero none.
    testutil::Unbind<Tessel::Table::Table<HeroSkillModel>>();
    // The hero's model still names skill 30002. It is the empty table that leaves no row to find,
    // and the hero must come up with a null skill instead of failing.
    BindSkills({});
    EXPECT_EQ(Hero<ArchonHero>({.id = 30002})->HeroSkillInfo(), nullptr);
}

// ----- Tapping a hero -----

class HeroSkillTap : public HeroSkillTest {
protected:
    // The row is bound before the hero is placed because Place sizes the cooldown bar from MpCost,
    // which comes from that row. The chooser is a bare component without canvas or cancel area,
    // enough to tell whether a tap opened it.
    void SetUp() override {
        HeroSkillTest::SetUp();
        BindSkills({SkillRow(30003, 25, 1)});
        chooser = engine::GameObject::Create("MoveSkill")->AddComponent<MoveSkill>();
        hero = Hero<MoonGod>({.id = 30003, .atkRange = 10}, &anim);
        Place(hero);
    }
    MoveSkill* chooser = nullptr;
    MoonGod* hero = nullptr;
    RecordingAnim* anim = nullptr;
};

TEST_F(HeroSkillTap, RefusalsShowTheirTipAndChangeNothing) {
    struct Case {
        const char* name;
        float mp;
        bool barFull;
        const char* tip;
    };
    // The last row fails both checks and shows the cooldown tip, which fixes their order: the bar
    // is looked at before the mana.
    const Case cases[] = {
        {"short of mana", 20, true, "Mp not enough"},
        {"cooling down, mana enough", 100, false, "Skill On CoolDown"},
        {"cooling down, mana short", 20, false, "Skill On CoolDown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tips.clear();
        mp = c.mp;
        BloodStrand* bar = hero->Bar();
        // The cases share one hero, so the bar is filled again for each of them. Cooling down then
        // means 25 - 10 = 15 left on it.
        bar->Init(hero->MpCost(), false, true);
        if (!c.barFull)
            bar->ReduceHp(10);
        const float barBefore = bar->currentHp;
        // An opened chooser would set the scale to 0, so an unchanged 1.7 shows that the battle
        // was not paused.
        engine::Time::SetTimeScale(1.7f);
        hero->CheckReleaseSkill(0);
        EXPECT_EQ(tips, std::vector<std::string>{c.tip});
        EXPECT_FLOAT_EQ(mp, c.mp);
        EXPECT_FLOAT_EQ(bar->currentHp, barBefore);
        EXPECT_FALSE(chooser->IsShowing());
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.7f);
        EXPECT_TRUE(anim->requests.empty() || anim->requests.back() != "ReleaseSkill0");
    }
    engine::Time::SetTimeScale(1);
}

TEST_F(HeroSkillTap, AnAcceptedTapOpensTheChooserAndSpendsOnlyWhenThePointIsChosen) {
    mp = 40;
    hero->CheckReleaseSkill(0);
    EXPECT_TRUE(chooser->IsShowing());
    EXPECT_TRUE(tips.empty());
    EXPECT_FLOAT_EQ(mp, 40);
    EXPECT_TRUE(hero->Bar()->IsFull());
    // The chooser is still open and holds the battle at speed 0. The scale is static, so it is put
    // back by hand for the tests that follow.
    engine::Time::SetTimeScale(1);
}

// ----- Automatic casting -----

class HeroAutoCast : public HeroSkillTest {
protected:
    void SetUp() override {
        HeroSkillTest::SetUp();
        BindSkills({SkillRow(30001, 30, 1), SkillRow(30002, 25, 1)});
        Core::Reg::IsAutoBattle = true;
        // Past the first two seconds of game time, so the shared spacing does not hold the first cast.
        world.RunFor(2.5);
    }
    void TearDown() override {
        // The switch is static. Left on, it would make heroes in later tests cast by themselves.
        Core::Reg::IsAutoBattle = false;
        HeroSkillTest::TearDown();
    }
    // Searches the whole request history, as other requests may follow the cast. It cannot tell an
    // old cast from a new one, so each check needs a hero whose history holds none yet.
    static bool Cast(RecordingAnim* a) {
        for (const std::string& r : a->requests)
            if (r == "ReleaseSkill0")
                return true;
        return false;
    }
};

TEST_F(HeroAutoCast, CastsOnlyWhenReadyWithManaAndARangedHeroHasATargetInRange) {
    struct Case {
        const char* name;
        int id;
        bool auto_;
        float mp;
        bool barFull;
        float enemyZ; // 0: no enemy
        bool casts;
    };
    // The archer's range is 10, so a foe at z 5 is in reach and one at z 30 is not. Each refused
    // row differs from a casting one in a single condition.
    const Case cases[] = {
        {"king without a target", 30001, true, 100, true, 0, true},
        {"ranged hero without a target", 30002, true, 100, true, 0, false},
        {"ranged hero with a target in range", 30002, true, 100, true, 5, true},
        {"ranged hero with a target out of range", 30002, true, 100, true, 30, false},
        {"automatic battle off", 30001, false, 100, true, 0, false},
        {"mana short", 30001, true, 10, true, 0, false},
        {"cooling down", 30001, true, 100, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Core::Reg::IsAutoBattle = c.auto_;
        mp = c.mp;
        // The time of the last cast is shared by all heroes. A cast in the previous row would
        // otherwise hold this one back.
        battle->preSkillTime = -100;
        RecordingAnim* a = nullptr;
        // The cast gives both branches a common pointer type, as the two hero classes are
        // different types.
        SoldierBase* hero = c.id == 30001 ? static_cast<SoldierBase*>(Hero<ThunderKing>({.id = c.id}, &a))
                                          : Hero<ArchonHero>({.id = c.id, .atkRange = 10}, &a);
        Place(hero);
        if (!c.barFull)
            hero->Bar()->ReduceHp(1);
        SoldierBase* enemy = nullptr;
        if (c.enemyZ != 0) {
            enemy = Enemy({.pos = Vector3(0, 0, c.enemyZ), .hp = 1e6f}, "foe");
            hero->SetEnemy(enemy);
        }
        // A single direct update makes the decision without moving the clock, so the stamp below
        // can be compared with the current time.
        hero->Update();
        EXPECT_EQ(Cast(a), c.casts);
        if (c.casts) {
            EXPECT_FLOAT_EQ(battle->preSkillTime, engine::Time::time());
        }
        engine::Destroy(hero->gameObject());
        if (enemy) {
            // The foe leaves the side list before it is destroyed, so the list does not keep an
            // entry for a dead object. The frame afterwards completes the removal before the next
            // row.
            BattleManager::RemoveFrom(battle->attackSoldiers, enemy);
            engine::Destroy(enemy->gameObject());
        }
        Frames(1);
    }
}

TEST_F(HeroAutoCast, TwoHeroesNeverCastWithinTwoSecondsOfEachOther) {
    RecordingAnim* a1 = nullptr;
    RecordingAnim* a2 = nullptr;
    auto* king = Hero<ThunderKing>({.id = 30001}, &a1);
    auto* archon = Hero<ArchonHero>({.id = 30002, .atkRange = 10}, &a2);
    Place(king);
    Place(archon);
    SoldierBase* foe = Enemy({.pos = Vector3(0, 0, 5), .hp = 1e6f}, "foe");
    battle->preSkillTime = -100;
    // The king casts first (he needs no target); the archer then waits out the shared spacing.
    king->Update();
    ASSERT_TRUE(Cast(a1));
    const float first = battle->preSkillTime;
    archon->SetEnemy(foe);
    float archonCastAt = -1;
    // Gives up after 240 frames, four seconds at 60 a second. The target is set again before each
    // frame, so only the spacing can delay the archer.
    for (int i = 0; i < 60 * 4 && archonCastAt < 0; ++i) {
        archon->SetEnemy(foe);
        Frames(1);
        if (Cast(a2))
            archonCastAt = engine::Time::time();
    }
    ASSERT_GT(archonCastAt, 0);
    EXPECT_GT(archonCastAt - first, 2.0f);
    // The upper bound allows about six frames after the two seconds, so the cast has to come as
    // soon as the spacing ends.
    EXPECT_LT(archonCastAt - first, 2.1f);
}

// ----- Cooldown bars -----

class HeroCooldown : public HeroSkillTest {};

TEST_F(HeroCooldown, TheBarRefillsAtTheCooldownRateAndKeepsTheCostAsItsSize) {
    BindSkills({SkillRow(30001, 30, 1)});
    struct Case {
        float cdRate;
        double readyAfter;
    };
    // Without bonuses the cost in seconds; the cooldown talent and the town's bonus raise the rate.
    const Case cases[] = {{1, 30}, {1.5f, 20}, {1.2f, 25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cdRate);
        auto* king = Hero<ThunderKing>({.id = 30001});
        Place(king);
        // Set after Place, because starting the battle is what brings the bonuses into this rate.
        king->battleData.cdRate = c.cdRate;
        BloodStrand* bar = king->Bar();
        EXPECT_FLOAT_EQ(bar->totalHp, 30);
        king->ReleaseSkill(0, king->MpCost());
        EXPECT_FLOAT_EQ(bar->currentHp, 0);
        // Checked 0.1 seconds before and 0.1 after the expected moment, so both a bar that is too
        // fast and one that is too slow fail.
        world.RunFor(c.readyAfter - 0.1);
        EXPECT_FALSE(bar->IsFull());
        world.RunFor(0.2);
        EXPECT_TRUE(bar->IsFull());
        EXPECT_FLOAT_EQ(bar->totalHp, 30);
        engine::Destroy(king->gameObject());
        Frames(1);
    }
}

TEST_F(HeroCooldown, TheHeroCooldownBonusReachesThePlacedHerosRefill) {
    BindSkills({SkillRow(30001, 30, 1)});
    auto* king = Hero<ThunderKing>({.id = 30001});
    auto attributes = std::make_shared<AttributeData>();
    attributes->AddAttribute(AttributeType::HeroCoolDown, 0.5f);
    // Must be in place before Place, which applies the bonuses: 1 + 0.5 gives a rate of 1.5, and
    // 30 / 1.5 = 20 seconds to refill.
    battle->attributeData = attributes;
    Place(king);
    EXPECT_FLOAT_EQ(king->battleData.cdRate, 1.5f);
    king->ReleaseSkill(0, king->MpCost());
    world.RunFor(20.1);
    EXPECT_TRUE(king->Bar()->IsFull());
}

TEST_F(HeroCooldown, ReduceHeroCdRaisesEveryPlacedHerosBarOnly) {
    BindSkills({SkillRow(30001, 30, 1), SkillRow(30002, 25, 1)});
    auto* king = Hero<ThunderKing>({.id = 30001});
    auto* archon = Hero<ArchonHero>({.id = 30002});
    Place(king);
    Place(archon);
    // Both bars are emptied completely, 30 and 25, so what they show afterwards is the added
    // amount alone.
    king->Bar()->ReduceHp(30);
    archon->Bar()->ReduceHp(25);
    // A soldier's health bar is no cooldown and stays as it is.
    SoldierBase* foe = Enemy({.pos = Vector3(0, 0, 5), .hp = 100}, "foe");
    engine::GameObject* barGo = engine::GameObject::Create("foeBar");
    auto* foeBar = barGo->AddComponent<BloodStrand>();
    foeBar->Init(100, true, false);
    foeBar->ReduceHp(50);
    foe->bloodStrand = foeBar;

    // Adds the same 6 points to each hero's bar, not a share of its size.
    battle->ReduceHeroCd(6);
    EXPECT_FLOAT_EQ(king->Bar()->currentHp, 6);
    EXPECT_FLOAT_EQ(archon->Bar()->currentHp, 6);
    EXPECT_FLOAT_EQ(foeBar->currentHp, 50);
}

// ----- The shared mana pool -----

TEST_F(HeroCooldown, TheSharedPoolRecoversAtItsRateUpToItsMaximumAndCastsDrawOnIt) {
    BindSkills({SkillRow(30001, 30, 1)});
    auto* canvas = engine::GameObject::Create("BattleCanvas")->AddComponent<BattleCanvas>();
    // Speed times rate gives 1.5 mana a second. After the cast 50 - 30 = 20 remain, and ten
    // seconds bring 15 more, making 35.
    canvas->mpSpeed = 1;
    canvas->mpSpeedRate = 1.5f;
    canvas->InitMp(50);
    auto* king = Hero<ThunderKing>({.id = 30001});
    Place(king);
    // The pool is the HUD's now, through the same hooks the heroes read.
    king->CheckReleaseSkill(0);
    EXPECT_FLOAT_EQ(canvas->CurrentMp(), 20);
    world.RunFor(10);
    EXPECT_NEAR(canvas->CurrentMp(), 35, 0.05f);
    // Thirty more seconds would add 45 to the 35, but the pool stops at its maximum of 50.
    world.RunFor(30);
    EXPECT_FLOAT_EQ(canvas->CurrentMp(), 50);
    // A cost above what is left empties the pool, never below zero.
    canvas->ReduceMp(80);
    EXPECT_FLOAT_EQ(canvas->CurrentMp(), 0);
}

} // namespace
