/*
 * Checks the wall building of a battle and the archers on it: their count, places and attack, and
 * what the wall does when it is refreshed, started, brought down or moved. MakeWall puts the
 * archer level into the player preferences before it builds the wall, and the refresh test changes
 * that same stored value before calling RefreshArcher. Slots turns the archers' positions back
 * into formation indices, so their creation order can be compared with a plain list. Loops that
 * build a wall per level destroy it and run a frame before building the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "BuildingTestFixture.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "game/battle/SoldierUtil.h"
#include "game/data/IDS.h"
#include "game/player/CPlayerPrefs.h"
#include "game/player/PrefKeys.h"

using namespace building_test;
using engine::Vector3;

namespace {

class WallTest : public BuildingTest {
protected:
    // The level is not passed to the wall: it travels through the stored preference, so it has to
    // be written before the building is made and its data initialised.
    WallBuilding* MakeWall(int archerLevel, Vector3 boxSize = {12, 3, 2}, Vector3 pos = {}) {
        CPlayerPrefs::SetInt(PrefKeys::WallArcherLv, archerLevel);
        WallBuilding* wall = MakeBuilding<WallBuilding>(pos, boxSize, [](WallBuilding* w) {
            w->archerArea = engine::Vector2(10, 1.2f);
            engine::GameObject* parent = engine::GameObject::Create("Archers");
            parent->transform()->SetParent(w->transform(), false);
            // Raises the archers 3 above the wall's origin. Slots subtracts this parent's world
            // position, so neither the height nor the wall's place affects the slot found.
            parent->transform()->SetLocalPosition(Vector3(0, 3, 0));
            w->archersParent = parent->transform();
        });
        wall->InitData(Data(IDS::wall, 1, 1000, 0, 1, 1), false, false);
        return wall;
    }

    // The formation slot each archer stands on, in creation order.
    static std::vector<int> Slots(WallBuilding* wall) {
        // The last two arguments repeat the archerArea given in MakeWall. If one changes without
        // the other, the positions no longer line up and the slots come out as -1.
        const auto positions = SoldierUtil::GetMatrixPos(20, 10, 10, 1.2f);
        const Vector3 origin = wall->archersParent->position();
        std::vector<int> out;
        for (const auto& ref : wall->archers) {
            const Vector3 p = ref->transform()->position() - origin;
            // Stays -1 when no slot lies within 0.001 units (1e-6 squared), so a misplaced archer
            // shows up as a wrong number in the compared list.
            int found = -1;
            for (size_t i = 0; i < positions.size(); ++i)
                if ((positions[i] - p).sqrMagnitude() < 1e-6f)
                    found = static_cast<int>(i);
            out.push_back(found);
        }
        return out;
    }
};

TEST_F(WallTest, ArchersFillTheSlotsOfTheirLevelCentreOut) {
    struct Case {
        int level;
        std::vector<int> slots;
    };
    std::vector<int> all20(20);
    for (int i = 0; i < 20; ++i)
        all20[static_cast<size_t>(i)] = i;
    // A full row is listed in index order, while a part-filled one grows from its middle to
    // alternating sides. With 15 archers the first row takes 0 to 9 and the other five start at
    // 15, then 14, 16, 13, 17. Level 7 does the same around slot 5.
    std::vector<int> fifteen{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 15, 14, 16, 13, 17};
    const Case cases[] = {
        {1, {5}}, {7, {5, 4, 6, 3, 7, 2, 8}}, {15, fifteen}, {20, all20}, {25, all20},
    };
    for (const Case& c : cases) {
        WallBuilding* wall = MakeWall(c.level);
        EXPECT_EQ(wall->archerCount, std::min(c.level, 20)) << "level " << c.level;
        EXPECT_EQ(Slots(wall), c.slots) << "level " << c.level;
        for (const auto& a : wall->archers) {
            EXPECT_EQ(a->transform()->parent(), wall->archersParent.get());
            EXPECT_FALSE(a->isEnemy);
        }
        engine::Destroy(wall->gameObject());
        Frames(1);
    }
}

TEST_F(WallTest, ArchersAboveLevelTwentyTakeTheAttackOfTheHigherRow) {
    struct Case {
        int level;
        int atkRow;
    };
    // Up to level 20 the attack comes from row 1; above that the row is the level minus 19, so 21
    // gives row 2 and 25 gives row 6. The hit points still follow the full level: 125 at level 25.
    for (const Case c : {Case{12, 1}, Case{20, 1}, Case{21, 2}, Case{25, 6}}) {
        const SoldierData d = WallBuilding::ArcherData(c.level);
        EXPECT_FLOAT_EQ(d.battleData.atk, ArcherAtk(c.atkRow)) << "level " << c.level;
        EXPECT_FLOAT_EQ(d.battleData.hp, 100.0f + static_cast<float>(c.level)) << "own numbers at the level";
    }
    WallBuilding* wall = MakeWall(25);
    ASSERT_EQ(wall->archers.size(), 20u);
    EXPECT_FLOAT_EQ(wall->archers[0]->battleData.atk, ArcherAtk(6));
}

TEST_F(WallTest, RefreshAddsAnArcherWithSmokeOrSharpensTheArrows) {
    WallBuilding* wall = MakeWall(7);
    std::vector<std::pair<std::string, engine::Transform*>> shown;
    // Records the effect's name and parent and returns null, so the test can count the smoke
    // without an effect being created.
    UnitHooks::showEffect = [&](const std::string& name, Vector3, engine::Transform* parent, float) {
        shown.emplace_back(name, parent);
        return static_cast<engine::Behaviour*>(nullptr);
    };
    CPlayerPrefs::SetInt(PrefKeys::WallArcherLv, 8);
    wall->RefreshArcher();
    Frames(1);
    ASSERT_EQ(wall->archers.size(), 8u);
    // The seven archers already there keep their slots, and the eighth takes the next one outwards
    // from the centre, slot 1.
    EXPECT_EQ(Slots(wall), (std::vector<int>{5, 4, 6, 3, 7, 2, 8, 1}));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, "AppearSmoke");
    EXPECT_EQ(shown[0].second, wall->archers.back()->transform()) << "the newest archer";

    CPlayerPrefs::SetInt(PrefKeys::WallArcherLv, 20);
    wall->RefreshArcher();
    Frames(1);
    // Level 20 fills both rows, so going to 22 can add nobody. Keeping the pointer shows that the
    // same archer object gets the new attack, from row 22 - 19 = 3, instead of being replaced.
    SoldierBase* first = wall->archers[0].get();
    CPlayerPrefs::SetInt(PrefKeys::WallArcherLv, 22);
    wall->RefreshArcher();
    ASSERT_EQ(wall->archers.size(), 20u);
    EXPECT_EQ(wall->archers[0].get(), first) << "a damage upgrade keeps the archers";
    EXPECT_FLOAT_EQ(first->battleData.atk, ArcherAtk(3));
}

TEST_F(WallTest, TheLastSoldierIsTheNewestOrTheFirstOfAFullRow) {
    for (int level : {7, 10, 20}) {
        WallBuilding* wall = MakeWall(level);
        const size_t n = wall->archers.size();
        // With 7 archers the last one, index 6, is expected. When the count is a multiple of ten
        // it is the first of the last full row: index 0 for 10 archers, index 10 for 20.
        const size_t expected = n % 10 != 0 ? n - 1 : n - 10;
        EXPECT_EQ(wall->GetLastSoldier(), wall->archers[expected]->transform()) << "level " << level;
        engine::Destroy(wall->gameObject());
        Frames(1);
    }
}

TEST_F(WallTest, StartEnrolsTheWallAndItsArchersWithTheirBarsHidden) {
    WallBuilding* wall = MakeWall(3);
    float hudMax = -1;
    // The callback is static and writes to a local variable, so it is cleared right after
    // StartBattle. The starting value of -1 makes the later check fail if it is never called.
    WallBuilding::onInitWallHp = [&](float maxHp, bool) { hudMax = maxHp; };
    wall->StartBattle();
    WallBuilding::onInitWallHp = {};
    EXPECT_TRUE(wall->isTarget);
    EXPECT_EQ(battle->wallBuilding.get(), wall);
    EXPECT_TRUE(BattleManager::Contains(battle->defenceSoldiers, wall));
    EXPECT_FLOAT_EQ(hudMax, 1000);
    for (const auto& a : wall->archers)
        EXPECT_EQ(a->State(), ERoleState::FindTarget);
}

TEST_F(WallTest, WallDeathLosesTheBattleAndTheWallStays) {
    WallBuilding* wall = MakeWall(2);
    wall->StartBattle();
    SoldierBase* enemy = MakeEnemy({0, 0, 3});
    enemy->SetState(ERoleState::Attacking);
    Damage d;
    d.valid = true;
    d.damageRole = enemy;
    // Far more than the 1000 hit points MakeWall gives, so one blow must bring the wall down, with
    // its hp stopping at 0 instead of going negative.
    d.atk = 5000;
    enemy->AttackForTarget(wall, d, false);
    EXPECT_FLOAT_EQ(wall->battleData.hp, 0);
    Frames(3);
    // Several frames have passed since the blow, yet there must be one death and one result: a
    // wall that reported its fall on each frame would fill both lists.
    ASSERT_EQ(battle->died.size(), 1u);
    EXPECT_EQ(battle->died[0], wall);
    EXPECT_EQ(battle->results, std::vector<bool>{false});
    EXPECT_EQ(wall->State(), ERoleState::End);
    for (const auto& a : wall->archers)
        EXPECT_EQ(a->State(), ERoleState::End) << "the archers are told the battle is lost";
    Seconds(3);
    engine::Ref<WallBuilding> stillThere(wall);
    EXPECT_TRUE(stillThere) << "a fallen wall is never removed";
}

TEST_F(WallTest, HeightIsTakenOnceFromTheFirstWall) {
    MakeWall(1, {12, 3, 2});
    EXPECT_FLOAT_EQ(WallBuilding::Height(), 3.0f) << "half the box height plus its centre height";
    ASSERT_TRUE(UnitHooks::wallHeight);
    EXPECT_FLOAT_EQ(UnitHooks::wallHeight(), 3.0f);
    // A second, taller wall is built while the first still stands; the shared height must keep the
    // first wall's value. The width of 10 agrees with archerArea, not with the 12 of the box.
    MakeWall(1, {12, 5, 2}, {30, 0, 0});
    EXPECT_FLOAT_EQ(WallBuilding::Height(), 3.0f);
    EXPECT_FLOAT_EQ(WallBuilding::WallWidth(), 10.0f);
}

TEST_F(WallTest, AttackersAimAtTheNearestPointOfTheFootprintOnTheGround) {
    WallBuilding* wall = MakeWall(1, {12, 3, 2}, {0, 0, 0});
    SoldierBase* left = MakeUnit(20001, true, {-20, 0, 5});
    SoldierBase* front = MakeUnit(20001, true, {2, 0, 9});
    // The box covers x from -6 to 6 and z from -1 to 1, and the attacker's position is clamped to
    // it: (-20, 5) becomes (-6, 1), while (2, 9) keeps its x and becomes (2, 1).
    EXPECT_EQ(wall->AttackPos(left), Vector3(-6, 0, 1));
    EXPECT_EQ(wall->AttackPos(front), Vector3(2, 0, 1));
    EXPECT_FLOAT_EQ(wall->radius(), 1.0f) << "half the box depth";
}

TEST_F(WallTest, AttackPointFollowsTheWallWhenItMovesOrItsBoxChanges) {
    WallBuilding* wall = MakeWall(1, {12, 3, 2}, {0, 0, 0});
    SoldierBase* left = MakeUnit(20001, true, {-20, 0, 5});
    ASSERT_EQ(wall->AttackPos(left), Vector3(-6, 0, 1));

    wall->transform()->SetPosition(Vector3(4, 0, 10));
    EXPECT_EQ(wall->AttackPos(left), Vector3(-2, 0, 9)) << "moved: the footprint goes with the wall";

    wall->_boxCollider->SetSize(Vector3(20, 3, 4));
    // Around the wall at (4, 10), a 20 by 4 box covers x from -6 to 14 and z from 8 to 12, so the
    // attacker at (-20, 5) is sent to the near corner.
    EXPECT_EQ(wall->AttackPos(left), Vector3(-6, 0, 8)) << "a wider, deeper box";

    wall->_boxCollider->SetCenter(Vector3(1, 0, -1));
    EXPECT_EQ(wall->AttackPos(left), Vector3(-5, 0, 7)) << "the box centre moved on the wall";

    // A move of an object above the wall moves the wall too, though the wall's own transform was not set.
    engine::GameObject* holder = engine::GameObject::Create("Holder");
    // Keeps the world position while changing the parent, so the attack point must not jump. From
    // here the wall is moved through its holder alone.
    wall->transform()->SetParent(holder->transform(), true);
    EXPECT_EQ(wall->AttackPos(left), Vector3(-5, 0, 7));
    holder->transform()->SetPosition(Vector3(0, 0, -20));
    EXPECT_EQ(wall->AttackPos(left), Vector3(-5, 0, -9));
    EXPECT_EQ(wall->center(), Vector3(5, 0, -11)) << "the box centre in the world follows as well";

    // Turned half round, the local centre lies on the other side of the wall's position.
    wall->transform()->SetRotation(engine::Quaternion::Euler(Vector3(0, 180, 0)));
    // The wall stands at (4, -10). The half turn makes the local centre (1, -1) an offset of (-1,
    // 1), giving (3, -9); the footprint then spans x from -7 to 13 and z from -11 to -7. Rotation
    // leaves rounding errors, hence the tolerances.
    const Vector3 c = wall->center();
    EXPECT_NEAR(c.x, 3, 1e-4f);
    EXPECT_NEAR(c.z, -9, 1e-4f);
    const Vector3 p = wall->AttackPos(left);
    EXPECT_NEAR(p.x, -7, 1e-4f);
    EXPECT_NEAR(p.z, -7, 1e-4f);
}

} // namespace
