/*
 * Runs the game's start scene inside a test world and checks what it leaves behind: the recorded
 * start steps, the filled tables, the console commands and the objects that outlive a scene
 * change. Much of this is process-wide state, so the fixture resets it around each test. The tests
 * build a world first, then create the start scene in it, and step frames where they look for
 * objects that live on across scenes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/host/Host.h"
#include "engine/io/TempDataDir.h"
#include "engine/log/Log.h"
#include "game/app/Boot.h"
#include "game/app/DebugCommand.h"
#include "game/app/DontDestroyLoader.h"
#include "game/app/Launcher.h"
#include "game/app/Reg.h"
#include "game/app/TimerMono.h"
#include "game/data/LevelDataModel.h"
#include "game/data/SoldierModel.h"
#include "game/data/Table.h"
#include "game/net/SyncData.h"
#include "game/platform/AndroidAPI.h"

using Tessel::DebugConsole::DC;

namespace {

class LauncherTest : public testutil::TempDataDir {
protected:
    // A start scene adds no steps once one has run in the process, so without these resets a later
    // test would find start-up already done.
    void SetUp() override {
        TempDataDir::SetUp();
        Launcher::ResetForNewRun();
        DontDestroyLoader::isLoaded = false;
        DC::Reset();
    }
    // The time scale is global. If a command test stops halfway it can still be 5, and later tests
    // would run five times too fast.
    void TearDown() override {
        engine::Log::SetEnabled(false);
        engine::Time::SetTimeScale(1);
        TempDataDir::TearDown();
    }
};

} // namespace

TEST_F(LauncherTest, StartUpRunsItsStepsOnceInOrder) {
    engine::World world;
    Boot::CreateStartScene(world);
    // Vector equality checks order, count and spelling together, so a step added, moved or
    // repeated in start-up needs the same change here.
    const std::vector<std::string> expected{"CheckSafe",
                                            "LevelManager.PreLoad",
                                            "BingTable",
                                            "BindCommand",
                                            "PlayerDataManager.InitData",
                                            "LevelManager.Init",
                                            "SpriteManager.PreLoad",
                                            "GoHome"};
    EXPECT_EQ(Launcher::performedSteps(), expected);
    EXPECT_FALSE(engine::Log::Enabled()) << "the start scene switches the engine logger off";

    // A second start scene in the same process does nothing more.
    Boot::CreateStartScene(world);
    // A repeated start would have grown the list from eight entries to sixteen.
    EXPECT_EQ(Launcher::performedSteps(), expected);
}

TEST_F(LauncherTest, TablesAreRegisteredBeforeTheManagersReadThem) {
    engine::World world;
    Boot::CreateStartScene(world);
    // These two stop the test on failure, because the soldier table is dereferenced right after
    // them.
    ASSERT_NE(Tessel::Table::Table<SoldierModel>::Ins(), nullptr);
    ASSERT_NE(Tessel::Table::Table<LevelDataModel>::Ins(), nullptr);
    EXPECT_FALSE(Tessel::Table::Table<SoldierModel>::Ins()->GetAllModel().empty());
    // Every step that adds console commands has run against its tables.
    for (const char* title :
         {"重新加载游戏", "时间加速", "时间重置", "解锁全英雄和防御塔", "解锁全建筑", "跳关"})
        EXPECT_NE(DC::FindCommand(title), nullptr) << title;
}

TEST_F(LauncherTest, TimeScaleCommands) {
    engine::World world;
    Boot::CreateStartScene(world);
    ASSERT_TRUE(DC::Run("时间加速"));
    EXPECT_EQ(engine::Time::timeScale(), 5);
    ASSERT_TRUE(DC::Run("时间重置"));
    EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(LauncherTest, RunLongObjectsAreMadeOnceAndSurviveSceneChanges) {
    engine::World world;
    Boot::CreateStartScene(world);
    world.Step(engine::World::kFixedStep);
    engine::GameObject* timers = engine::GameObject::Find("TimerMono");
    ASSERT_NE(timers, nullptr) << "the start scene's loader makes the countdown driver";
    EXPECT_NE(timers->GetComponent<TimerMono>(), nullptr);
    // Living in the persistent scene is what lets the object outlast the change from the start
    // scene to Main.
    EXPECT_EQ(timers->scene(), world.persistentScene());
    EXPECT_EQ(world.activeScene()->name(), "Main") << "going home replaced the start scene";

    // The loader is looked up first so that the count of one below speaks of a scene that really
    // holds a loader, not of a load that did nothing.
    world.LoadScene(Boot::kStartScene, engine::LoadSceneMode::Additive);
    EXPECT_NE(engine::GameObject::Find("DontDestroyLoader"), nullptr);
    world.Step(engine::World::kFixedStep);
    EXPECT_EQ(world.FindObjectsOfType<TimerMono>().size(), 1u)
        << "loading the scene again makes nothing more";
}

TEST_F(LauncherTest, TheServerClockLivesForTheWholeRunAndHearsTheHostsTime) {
    SyncData::ResetSync();
    // A host that answers the time request at once, by message to the clock's object.
    engine::Host::SetMessageDelivery(&engine::Host::DeliverToCurrentWorld);
    // The handler has to be registered before the start scene exists, so that it is in place when
    // the clock asks. It sends its answer before it returns, so the clock must cope with a reply
    // that arrives inside its own request.
    engine::Host::RegisterCall(AndroidAPI::ClassName(AndroidAPI::MAIN_ACTIVITY),
                               AndroidAPI::Method::SYNC_TIMESTAMP, [](const engine::HostArgs&) {
                                   engine::Host::SendMessage(SyncData::kObjectName, SyncData::kSyncedMethod,
                                                             "1700000000");
                                   return engine::HostValue{};
                               });
    engine::World world;
    Boot::CreateStartScene(world);
    for (int i = 0; i < 3; ++i)
        world.Step(engine::World::kFixedStep);
    engine::GameObject* clock = world.Find(SyncData::kObjectName);
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(clock->scene(), world.persistentScene());
    EXPECT_EQ(SyncData::syncedTimestamp, 1700000000);
    // The fixture does not touch the host or the synced time, so the test puts both back itself.
    // The platform API is initialized after the host reset, not before it.
    engine::Host::Reset();
    Core::Reg::PlatformAPI().Initialize();
    SyncData::ResetSync();
}
