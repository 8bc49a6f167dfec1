#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiDrawList.h"

// Helpers shared by the user-interface suites; in a namespace of their own so that they cannot clash with
// another folder's helpers in the one test program.
namespace uitest {

using namespace engine;

// A fresh world with a portrait screen, no fed input and no installed sprite or text hooks.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetResolution(1080, 1920);
        Input::Reset();
        Image::SetSpriteLookup(nullptr);
        Text::SetMeasurer(nullptr);
        Canvas::SetSortingLayers({"Default", "UI"});
    }
    void TearDown() override {
        Screen::Reset();
        Input::Reset();
        Image::SetSpriteLookup(nullptr);
        Text::SetMeasurer(nullptr);
    }

    // A root canvas scaled to the 1080x1920 reference, matching width, that takes pointer hits.
    Canvas* MakeCanvas(const std::string& name, int order = 0, bool raycaster = true) {
        GameObject* go = world.CreateGameObject(name);
        auto* canvas = go->AddComponent<Canvas>();
        canvas->SetSortingOrder(order);
        go->AddComponent<CanvasScaler>();
        if (raycaster)
            go->AddComponent<GraphicRaycaster>();
        return canvas;
    }

    // A child rectangle with point anchors at anchor, placed by its pivot.
    RectTransform* MakeRect(const std::string& name, Component* parent, Vector2 anchor, Vector2 position,
                            Vector2 size, Vector2 pivot = {0.5f, 0.5f}) {
        GameObject* go = world.CreateGameObject(name);
        go->transform()->SetParent(parent->transform(), false);
        auto* rt = RectTransform::Of(go);
        rt->SetAnchorMin(anchor);
        rt->SetAnchorMax(anchor);
        rt->SetPivot(pivot);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(position);
        return rt;
    }

    Image* MakeImage(const std::string& name, Component* parent, Vector2 position, Vector2 size) {
        RectTransform* rt = MakeRect(name, parent, {0, 0}, position, size, {0, 0});
        return rt->gameObject()->AddComponent<Image>();
    }

    EventSystem* MakeEventSystem() {
        return world.CreateGameObject("EventSystem")->AddComponent<EventSystem>();
    }

    void Step() { world.Step(World::kFixedStep); }

    // A left click at a screen point, over two frames, as the front end feeds one.
    void Click(Vector2 screen) {
        Input::FeedMousePosition(screen);
        Input::FeedMouseButton(0, true);
        Step();
        Input::FeedMouseButton(0, false);
        Step();
    }

    std::string TopHit(Vector2 screen) {
        auto hits = GraphicRaycaster::RaycastAll(world, screen);
        return hits.empty() ? std::string("-") : hits.front().gameObject->name();
    }

    World world;
};

} // namespace uitest
