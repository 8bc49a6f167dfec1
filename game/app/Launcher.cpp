#include "game/app/Launcher.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/io/SaveQueue.h"
#include "engine/log/Log.h"
#include "game/app/DebugCommand.h"
#include "game/app/Reg.h"
#include "game/app/SceneMag.h"
#include "game/data/TableBindings.h"
#include "game/player/LevelManager.h"
#include "game/player/PlayerDataManager.h"
#include "game/screens/TipsDialog.h"
#include "game/ui/SpriteManager.h"

namespace {
bool g_started = false;
std::vector<std::string> g_steps;
} // namespace

using Tessel::DebugConsole::Command;
using Tessel::DebugConsole::DC;

const std::vector<std::string>& Launcher::performedSteps() {
    return g_steps;
}

void Launcher::ResetForNewRun() {
    g_started = false;
    g_steps.clear();
}

void Launcher::Step(const std::string& name) {
    g_steps.push_back(name);
    engine::Log::Info("start-up: " + name);
}

void Launcher::OnEnable() {
    if (g_started)
        return;
    g_started = true;
    RunStartup();
}

namespace {

// A save that failed is told to the player once per run of failures; stderr has named the file and why.
void WatchSaves() {
    static bool watching = false;
    if (watching)
        return;
    watching = true;
    // The last flush runs after the game's world has gone (quitting): stderr alone tells of that one.
    engine::SaveQueue::onSaveFailed().Subscribe([](const std::string&) {
        if (engine::World::Current())
            TipsDialog::ShowDialog(Launcher::SAVE_FAILED_TIP, true, true);
    });
}

} // namespace

void Launcher::RunStartup() {
    WatchSaves();
    CheckSafe();
    Step("LevelManager.PreLoad");
    LevelManager::Instance().PreLoad();
    BingTable();
    BindCommand();
    Step("PlayerDataManager.InitData");
    PlayerDataManager::Instance().InitData();
    Step("LevelManager.Init");
    LevelManager::Instance().Init();
    Step("SpriteManager.PreLoad");
    if (SpriteManager* sprites = SpriteManager::Instance())
        sprites->PreLoad();
    GoHome();
}

void Launcher::CheckSafe() {
    Step("CheckSafe");
    // Binds the host's classes: until then every host call (analytics, store, toasts, time) does nothing.
    Core::Reg::PlatformAPI().Initialize();
}

void Launcher::BingTable() {
    Step("BingTable");
    BindAllTables();
}

void Launcher::BindCommand() {
    Step("BindCommand");
    DC::AddCommands({
        Command(
            "重新加载游戏",
            [] { Tessel::Scene::SceneMag::Instance()->LoadScene(Tessel::Scene::Scenes::c_Camp); }, false),
        Command(
            "时间加速", [] { engine::Time::SetTimeScale(5); }, false),
        Command(
            "时间重置", [] { engine::Time::SetTimeScale(1); }, false),
    });
}

void Launcher::GoHome() {
    Step("GoHome");
    auto* scenes = Tessel::Scene::SceneMag::Instance();
    scenes->LoadMainScene();
    scenes->LoadScene(Tessel::Scene::Scenes::c_Camp);
}
