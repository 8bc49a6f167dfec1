/*
 * Exercises the screen manager with small templates written to a content folder: current screens,
 * additive screens on top of them, reloading, preloading and the error cases. A request returns 1
 * when the template still has to load, and the screen appears some frames later; it returns 0 when
 * the screen is there at once. The order to keep is main scene, then a finished current screen,
 * then additive ones.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/World.h"
#include "engine/template/ContentDir.h"
#include "game/app/SceneMag.h"

using Tessel::Scene::SceneInfo;
using Tessel::Scene::SceneMag;
using Tessel::Scene::Scenes;

namespace {

class SceneMagTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneInfo::ResetForNewRun();
        // Camp has three children so that its removal piece by piece can be seen across frames.
        content.Write("Scenes/Camp", R"({"name": "Camp", "children": [{"name": "Town"}, {"name": "Gate"},
                                                                       {"name": "Tower"}]})");
        content.Write("Scenes/EnemyAttack", R"({"name": "EnemyAttack", "children": [{"name": "Field"}]})");
        mag = SceneMag::Instance();
        mag->LoadMainScene();
    }
    void TearDown() override { SceneInfo::ResetForNewRun(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Step(engine::World::kFixedStep);
    }

    // Members are destroyed in reverse order, so the world goes before the content folder it loads
    // from.
    testing_content::ContentDir content;
    engine::World world;
    SceneMag* mag = nullptr;
};

} // namespace

TEST_F(SceneMagTest, CampCompletesAfterItsBackgroundLoad) {
    EXPECT_EQ(world.activeScene()->name(), Scenes::s_MAIN);
    EXPECT_EQ(mag->LoadScene(Scenes::c_Camp), 1);
    // While the load is pending, current stays null; callers cannot rely on it right after a
    // return of 1.
    EXPECT_EQ(mag->current, nullptr);
    Frames(2);
    ASSERT_NE(mag->current, nullptr);
    EXPECT_EQ(mag->current->name, Scenes::c_Camp);
    ASSERT_TRUE(mag->current->obj);
    EXPECT_TRUE(mag->current->obj->activeInHierarchy());
    // The screen is an object inside the main scene, not a scene of its own.
    EXPECT_EQ(mag->current->obj->scene()->name(), Scenes::s_MAIN);
}

TEST_F(SceneMagTest, ReloadingTheCurrentCampRebuildsItAndTakesTheOldOneApartOverFrames) {
    mag->LoadScene(Scenes::c_Camp);
    Frames(2);
    EXPECT_EQ(mag->AddScene(Scenes::a_EnemyAttack), 1);
    Frames(2);
    ASSERT_EQ(mag->additiveScenes.size(), 1u);
    // These are references and not raw pointers because the objects die during the test; a
    // reference then tests false, which the last checks read.
    engine::Ref<engine::GameObject> oldCamp = mag->current->obj;
    engine::Ref<engine::GameObject> battle = mag->additiveScenes[0]->obj;
    engine::Ref<engine::GameObject> oldTown(oldCamp->transform()->Find("Town")->gameObject());

    EXPECT_EQ(mag->LoadScene(Scenes::c_Camp), 0) << "the template is loaded, so the fresh camp is made now";
    ASSERT_TRUE(mag->current->obj);
    EXPECT_NE(mag->current->obj, oldCamp);
    EXPECT_TRUE(mag->current->obj->activeInHierarchy());
    EXPECT_TRUE(mag->additiveScenes.empty());
    EXPECT_FALSE(oldCamp->activeSelf());
    EXPECT_TRUE(oldCamp) << "the old camp is taken apart over the following frames";
    Frames(1);
    EXPECT_FALSE(oldTown) << "its first child goes first";
    EXPECT_TRUE(oldCamp);
    // At one object a frame, Camp with its three children and the battle screen with its one need
    // six frames; seven have passed after this.
    Frames(6);
    EXPECT_FALSE(oldCamp);
    EXPECT_FALSE(battle);
}

TEST_F(SceneMagTest, AddingALiveScreenTwiceReactivatesItAndListsItTwice) {
    mag->LoadScene(Scenes::c_Camp);
    Frames(2);
    mag->AddScene(Scenes::a_EnemyAttack);
    Frames(2);
    auto battle = mag->additiveScenes.at(0);
    battle->obj->SetActive(false);
    EXPECT_EQ(mag->AddScene(Scenes::a_EnemyAttack), 0);
    EXPECT_TRUE(battle->obj->activeSelf());
    // The list is not a set: adding a live screen appends the same entry again, so code that walks
    // it can meet one screen twice.
    ASSERT_EQ(mag->additiveScenes.size(), 2u);
    EXPECT_EQ(mag->additiveScenes[0], mag->additiveScenes[1]);
}

TEST_F(SceneMagTest, PreloadWalksTheNeighboursOnce) {
    mag->LoadScene(Scenes::c_Camp);
    Frames(2);
    mag->PreLoadScene();
    ASSERT_EQ(mag->preLoadingScene.size(), 1u);
    EXPECT_EQ(mag->preLoadingScene[0].first->name, Scenes::a_EnemyAttack);
    // The first preload is still pending here, and the second call must not queue the same
    // neighbour again.
    mag->PreLoadScene();
    EXPECT_EQ(mag->preLoadingScene.size(), 1u);
    Frames(2);
    auto battle = SceneInfo::GetOrCreate(Scenes::a_EnemyAttack);
    ASSERT_TRUE(battle->obj) << "a preloaded screen waits inactive";
    EXPECT_FALSE(battle->obj->activeSelf());
    // The result is 0 where a first load gave 1, since preloading has already made the object and
    // it only has to be switched on.
    EXPECT_EQ(mag->AddScene(Scenes::a_EnemyAttack), 0);
    EXPECT_TRUE(battle->obj->activeInHierarchy());
}

TEST_F(SceneMagTest, MisuseRaisesItsErrors) {
    // Only the main scene is loaded at this point, and an additive screen needs a current one.
    EXPECT_THROW(mag->AddScene(Scenes::a_EnemyAttack), std::logic_error);
    try {
        SceneInfo::GetOrCreate("Scenes/Nowhere");
        // Reached only when nothing was thrown. The catch block is there to compare the message,
        // which EXPECT_THROW does not do.
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Map中不存在此场景信息");
    }
}

TEST_F(SceneMagTest, AMissingScreenTemplateIsDroppedWithoutAScreen) {
    content.Remove("Scenes/Camp");
    mag->LoadScene(Scenes::c_Camp);
    // One frame more than a good load needs. The pending entry must go too, not just the screen.
    Frames(3);
    EXPECT_EQ(mag->current, nullptr);
    EXPECT_TRUE(mag->loadingScene2IsAdditive.empty());
}
