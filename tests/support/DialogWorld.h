#pragma once
#include <algorithm>
#include <memory>
#include <string>

#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Component.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/io/TempDataDir.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/app/SceneMag.h"
#include "game/player/GameOptions.h"
#include "game/ui/Dialog.h"
#include "game/ui/ScreenHelper.h"

namespace testutil {

// Dialogs on the shipped content: a fresh data directory, a clean dialog stack and scene flow, a 540x960
// screen, silent sound and a world with an event system. A suite that needs the host set up before the
// world exists does it in BeforeWorld().
class DialogWorldTest : public TempDataDir {
protected:
    void SetUp() override {
        TempDataDir::SetUp();
        GameOptions::Instance().Reload();
        Tessel::Scene::SceneInfo::ResetForNewRun();
        Dialog::ClearAllDialogs();
        ScreenHelper::isPad.reset();
        engine::Screen::SetResolution(540, 960);
        engine::Input::Reset();
        auto backend = std::make_unique<engine::SilentAudioBackend>();
        silent = backend.get();
        engine::AudioBackend::Install(std::move(backend));
        BeforeWorld();
        world = std::make_unique<engine::World>();
        world->CreateGameObject("EventSystem")->AddComponent<engine::EventSystem>();
    }
    void TearDown() override {
        world.reset();
        Dialog::ClearAllDialogs();
        Dialog::dialogCloseCallBack.Clear();
        ScreenHelper::isPad.reset();
        Tessel::Scene::SceneInfo::ResetForNewRun();
        engine::AudioBackend::Install(nullptr);
        engine::Input::Reset();
        engine::Screen::Reset();
        engine::Time::SetTimeScale(1);
        TempDataDir::TearDown();
        GameOptions::Instance().Reload();
    }
    virtual void BeforeWorld() {}

    void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / engine::World::kFixedStep + 0.5); ++i)
            world->Step(engine::World::kFixedStep);
    }
    // A press and a release at a screen point, a frame each.
    void Click(engine::Vector2 screen) {
        engine::Input::FeedMousePosition(screen);
        engine::Input::FeedMouseButton(0, true);
        world->Step(engine::World::kFixedStep);
        engine::Input::FeedMouseButton(0, false);
        world->Step(engine::World::kFixedStep);
    }
    void Click(const engine::Component* widget) {
        Click(engine::RectTransformUtility::ScreenCenter(widget->GetComponent<engine::RectTransform>()));
    }
    int Plays(const std::string& clip) const {
        const auto& plays = silent->plays();
        return static_cast<int>(
            std::count_if(plays.begin(), plays.end(), [&](const auto& p) { return p.clip == clip; }));
    }

    engine::SilentAudioBackend* silent = nullptr;
    std::unique_ptr<engine::World> world;
};

} // namespace testutil
