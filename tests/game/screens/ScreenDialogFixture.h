/*
 * Gives the dialog tests a playable world without a device and resets the game's shared state
 * around each test. SetUp clears the static state, installs a silent sound output and host
 * recorders, initializes the platform layer, binds the tables, loads the player data and builds
 * the world last. Tests then drive the world with Run and Click and read the results back through
 * the recorded host calls and played clips. TearDown destroys the world first and resets the same
 * services, so little carries over to the next test in the process. A derived fixture that records
 * more host methods does so after this SetUp and initializes the platform layer again.
 */
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/host/Host.h"
#include "engine/io/TempDataDir.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiComponents.h"
#include "game/app/GameTimer.h"
#include "game/app/Reg.h"
#include "game/app/SceneMag.h"
#include "game/battle/BattleStatsMagr.h"
#include "game/battle/UnitHooks.h"
#include "game/data/TableBindings.h"
#include "game/platform/AndroidAPI.h"
#include "game/player/GameOptions.h"
#include "game/player/LevelManager.h"
#include "game/player/PlayerDataManager.h"
#include "game/ui/Dialog.h"
#include "game/ui/ScreenHelper.h"

namespace screens_test {

// One call the host received: its method and arguments.
struct HostCall {
    std::string method;
    std::vector<std::string> args;
};

// The battle flow dialogs on the shipped content and tables, in a world with an event system, a silent
// sound output and a host that records the analytics calls it gets.
class ScreenDialogTest : public testutil::TempDataDir {
protected:
    // The temporary data directory comes first, so the options and player data read below belong
    // to this test. Much of the rest is static state that outlives a single test, which is why it
    // is reset here as well as in TearDown.
    void SetUp() override {
        TempDataDir::SetUp();
        GameOptions::Instance().Reload();
        Tessel::Scene::SceneInfo::ResetForNewRun();
        GameTimer::Timer::ResetForTests();
        Dialog::ClearAllDialogs();
        ScreenHelper::isPad.reset();
        UnitHooks::Clear();
        BattleStatsMagr::Clear();
        engine::Screen::SetResolution(540, 960);
        engine::Input::Reset();
        engine::Time::SetTimeScale(1);
        auto backend = std::make_unique<engine::SilentAudioBackend>();
        // The raw pointer is taken before the move, because ownership passes to AudioBackend on
        // the next line and the tests still need to read the plays.
        silent = backend.get();
        engine::AudioBackend::Install(std::move(backend));
        // The recorders are registered before the platform layer is initialized, the same order as
        // in derived fixtures.
        Record(AndroidAPI::ANALYTICS_HELPER, AndroidAPI::Method::SEND_REAL_TIME_EVENTS);
        Record(AndroidAPI::FIREBASE_ANALYTICS_HELPER, AndroidAPI::Method::SEND_EVENT);
        Record(AndroidAPI::MAIN_ACTIVITY, AndroidAPI::Method::HIDE_BANNER);
        Core::Reg::PlatformAPI().Initialize();
        BindAllTables();
        PlayerDataManager::Instance().LoadSavedData();
        // A won battle moves the level on; listeners left by earlier tests must not hear it.
        LevelManager::Instance().EvtLevelChange.Clear();
        LevelManager::currentSelectLevel = 1;
        LevelManager::currentMaxLevel = 1;
        LevelManager::isReplay = false;
        LevelManager::isAttack = false;
        Core::Reg::IsAutoBattle = false;
        Core::Reg::IsWin = true;
        world = std::make_unique<engine::World>();
        // Click feeds raw mouse input; the event system turns it into presses on buttons and
        // switches.
        world->CreateGameObject("EventSystem")->AddComponent<engine::EventSystem>();
    }
    void TearDown() override {
        // The world goes before the services its objects use, so anything they do while being
        // destroyed still finds the sound output and the host.
        world.reset();
        Dialog::ClearAllDialogs();
        Dialog::dialogCloseCallBack.Clear();
        ScreenHelper::isPad.reset();
        UnitHooks::Clear();
        BattleStatsMagr::Clear();
        Tessel::Scene::SceneInfo::ResetForNewRun();
        GameTimer::Timer::ResetForTests();
        // This releases the silent backend, so the silent pointer must not be read after this
        // point.
        engine::AudioBackend::Install(nullptr);
        // The recorders capture this fixture, so they have to be dropped before it is destroyed.
        engine::Host::Reset();
        Core::Reg::PlatformAPI().Initialize();
        engine::Input::Reset();
        engine::Screen::Reset();
        engine::Time::SetTimeScale(1);
        Core::Reg::IsAutoBattle = false;
        Core::Reg::IsWin = true;
        LevelManager::currentSelectLevel = 1;
        LevelManager::isReplay = false;
        TempDataDir::TearDown();
        // Reloaded after the base teardown, so the options in memory no longer come from this
        // test's data.
        GameOptions::Instance().Reload();
    }

    // Makes the host log a call and answer with an empty value. The class is used for registration
    // but is not stored, so equal method names on two classes would end up in one list in Calls.
    void Record(const char* cls, const char* method) {
        engine::Host::RegisterCall(AndroidAPI::ClassName(cls), method,
                                   [this, method](const engine::HostArgs& a) {
                                       calls.push_back({method, a});
                                       return engine::HostValue{};
                                   });
    }
    // The calls of one host method, in order.
    std::vector<std::vector<std::string>> Calls(const char* method) const {
        std::vector<std::vector<std::string>> found;
        for (const HostCall& c : calls)
            if (c.method == method)
                found.push_back(c.args);
        return found;
    }
    std::vector<std::vector<std::string>> RealTimeEvents() const {
        return Calls(AndroidAPI::Method::SEND_REAL_TIME_EVENTS);
    }
    // The names of the named events sent.
    std::vector<std::string> NamedEvents() const {
        std::vector<std::string> names;
        // The event name is the first argument. A call without arguments makes at() throw, which
        // fails the test.
        for (const auto& args : Calls(AndroidAPI::Method::SEND_EVENT))
            names.push_back(args.at(0));
        return names;
    }

    // Adding 0.5 before the cast rounds to the nearest whole step, so a quotient that lands just
    // under an integer does not lose one. With a step of 0.02, 0.6 seconds would give 30.5 and so
    // 30 steps.
    void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / engine::World::kFixedStep + 0.5); ++i)
            world->Step(engine::World::kFixedStep);
    }
    // Taps the centre of the target through the input system, so whatever covers that point can
    // take the tap. Press and release get a step each, since both within one step could go
    // unnoticed.
    void Click(engine::Component* target) {
        // A fatal assertion in a helper returns from the helper alone; the calling test carries on
        // after the failure.
        ASSERT_NE(target, nullptr);
        engine::Input::FeedMousePosition(
            engine::RectTransformUtility::ScreenCenter(target->GetComponent<engine::RectTransform>()));
        engine::Input::FeedMouseButton(0, true);
        world->Step(engine::World::kFixedStep);
        engine::Input::FeedMouseButton(0, false);
        world->Step(engine::World::kFixedStep);
    }
    // Counts exact name matches since SetUp. Tests that care about a single action compare the
    // count before and after it.
    int Plays(const std::string& clip) const {
        const auto& plays = silent->plays();
        return static_cast<int>(
            std::count_if(plays.begin(), plays.end(), [&](const auto& p) { return p.clip == clip; }));
    }
    // The clips played so far, in order.
    std::vector<std::string> Clips() const {
        std::vector<std::string> clips;
        for (const auto& p : silent->plays())
            clips.push_back(p.clip);
        return clips;
    }
    // Whether the scene manager was asked for the camp: the first request makes its screen record (nothing
    // else here names the camp).
    static bool CampRequested() {
        // Uses count so that the lookup itself does not create the record it is looking for.
        return Tessel::Scene::SceneInfo::AllScene().count(Tessel::Scene::Scenes::c_Camp) > 0;
    }

    // Not owned. It is valid from SetUp until TearDown installs a null backend.
    engine::SilentAudioBackend* silent = nullptr;
    std::unique_ptr<engine::World> world;
    std::vector<HostCall> calls;
};

} // namespace screens_test
