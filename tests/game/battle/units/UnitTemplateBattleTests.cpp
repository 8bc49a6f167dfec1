// Units made from the shipped templates fight through their animator: the hit frame lands the blow and the
// attack pause paces the blows.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/template/Instantiate.h"
#include "engine/template/Template.h"
#include "game/battle/UnitCoreFixture.h"
#include "game/battle/units/UnitKinds.h"

using namespace unitcore_test;
using engine::Vector3;

namespace {

const std::string kContent = CD_CONTENT_DIR;

// Runs units from the real templates inside the hand-made battle of the base fixture. The content
// path and the template cache are process-wide, so they are switched on the way in and put back on
// the way out.
class TemplateBattle : public UnitCoreTest {
protected:
    void SetUp() override {
        if (!std::filesystem::is_directory(kContent + "/Prefabs/Units"))
            GTEST_SKIP() << "no unit templates under " << kContent;
        UnitCoreTest::SetUp();
        savedContent_ = engine::Application::contentPath();
        engine::Application::SetContentPath(kContent);
        // Cleared after the path changes, so the next load reads from the new content folder and
        // not from a template cached earlier.
        engine::Template::ClearCache();
        UnitKinds::Register();
    }
    void TearDown() override {
        engine::Template::ClearCache();
        engine::Application::SetContentPath(savedContent_);
        UnitCoreTest::TearDown();
    }

    // A unit from its template with hand-picked numbers and a model of its own.
    SoldierBase* FromTemplate(const std::string& prefab, int id, bool enemy, Vector3 pos,
                              BattleData numbers) {
        // Returns null after noting a failure, because a fatal gtest assertion cannot be used in a
        // function that returns a value. Callers therefore assert on the result before using it.
        engine::GameObject* go = engine::Instantiate(UnitKinds::PrefabPath(prefab));
        EXPECT_NE(go, nullptr) << engine::Template::LastError();
        if (!go)
            return nullptr;
        go->transform()->SetPosition(pos);
        auto* unit = go->GetComponent<SoldierBase>();
        // The model is built by hand and not looked up, so changes to the unit tables cannot shift
        // the timings these tests rely on.
        auto model = std::make_shared<SoldierModel>();
        model->id = id;
        model->prefab = prefab;
        model->runSpeed = 2;
        SoldierData data;
        data.heroId = id;
        data.heroLv = 1;
        data.battleData = numbers;
        data.soldierModel = model;
        unit->InitData(data, enemy, false);
        return unit;
    }

    std::string savedContent_;
};

TEST_F(TemplateBattle, FootmanLandsOneBlowPerAttackClipAndPause) {
    // Clip 0.6 s with the blow at 0.35 s, then a pause of atkSpeed (1.2 s): blows at about 0.35, 2.15, 3.95
    // s.
    SoldierBase* footman = FromTemplate("Infantry", 20001, true, {0, 0, 0}, {100, 100, 10, 1.2f, 1.2f, 0, 1});
    SoldierBase* target = Make({.id = 30002, .enemy = false, .pos = {0, 0, 1}, .hp = 1000});
    ASSERT_NE(footman, nullptr);
    target->isTarget = true;
    // The target starts first, so it is already in its side's list when the footman makes his
    // first search.
    target->StartBattle();
    footman->StartBattle();
    // The checks fall between blows that come 0.6 + 1.2 = 1.8 s apart. The last one, at 4.0 s, is
    // only about three frames after the blow due at 3.95 s, so a small change to the clip or the
    // pause can break it.
    Frames(30); // 0.5 s
    EXPECT_EQ(footman->State(), ERoleState::Attacking);
    EXPECT_FLOAT_EQ(target->battleData.hp, 990) << "the first blow lands on the hit frame";
    Frames(90); // 2.0 s
    EXPECT_FLOAT_EQ(target->battleData.hp, 990) << "the pause holds the next blow back";
    Frames(30); // 2.5 s
    EXPECT_FLOAT_EQ(target->battleData.hp, 980);
    Frames(90); // 4.0 s
    EXPECT_FLOAT_EQ(target->battleData.hp, 970);
}

TEST_F(TemplateBattle, ASlainSoldierPlaysItsDeathAndIsGoneAfterTheFade) {
    SoldierBase* footman = FromTemplate("Infantry", 20001, true, {0, 0, 0}, {20, 20, 10, 1.2f, 1.2f, 0, 1});
    ASSERT_NE(footman, nullptr);
    footman->StartBattle();
    auto* archer = Make({.id = 2, .enemy = false});
    engine::Ref<SoldierBase> ref(footman);
    // The blow of 25 exceeds the 20 hit points, and the full 25 is returned.
    EXPECT_EQ(footman->Injured(Hit(archer, 25)), 25);
    Frames(2);
    EXPECT_EQ(footman->State(), ERoleState::End);
    EXPECT_EQ(battle->died.size(), 1u);
    // With the two frames above this makes 72, or 1.2 s, which leaves some slack after the
    // one-second fade. Only the reference may be read from here on.
    Frames(70);
    EXPECT_FALSE(ref) << "gone a second after its death";
}

} // namespace
