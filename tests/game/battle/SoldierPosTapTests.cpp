/*
 * Feeds mouse and touch input to a scene with one soldier position under an orthographic camera
 * and counts the clicks that reach the position. The fixture projects the position to a screen
 * point, and the tests press, move, hold and release around it, stepping the world between inputs.
 * A tap has to be short and still, has to pass the unit standing on the position, and is dropped
 * when a guide names another object or the interface covers the point.
 */
#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Input.h"
#include "engine/ui/UiComponents.h"
#include "game/battle/GameInOut.h"
#include "game/battle/SoldierPosMagr.h"

namespace {

class TapTarget : public engine::Behaviour, public GameInOut::IClick {
public:
    int clicks = 0;
    void Click3D() override { ++clicks; }
};

class SoldierPosTapTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Input::Reset();
        engine::GameObject* cam = engine::GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetPosition({0, 17.21f, -48.58f});
        cam->transform()->SetEulerAngles({35, 0, 0});
        camera = cam->AddComponent<engine::Camera>();
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(11);
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        engine::GameObject* pos = engine::GameObject::Create("Pos1");
        // The position sits on the layer SoldierPosMagr names, while the unit created below keeps
        // its own; that difference lets a tap pass through the unit's collider.
        pos->SetLayer(SoldierPosMagr::SoldierPosLayer());
        pos->transform()->SetPosition({0, 3, -38});
        pos->AddComponent<engine::BoxCollider>();
        target = pos->AddComponent<TapTarget>();
        // A unit standing on the position, with a collider of its own on another layer.
        engine::GameObject* unit = engine::GameObject::Create("Hero");
        unit->transform()->SetPosition({0, 3, -38});
        unit->AddComponent<engine::BoxCollider>()->SetSize({2, 2, 2});
        magr = SoldierPosMagr::Instance();
        screen = camera->WorldToScreenPoint({0, 3, -38});
    }
    // Input state is static and outlives the world, so a button left down here would still be down
    // in the next test.
    void TearDown() override { engine::Input::Reset(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Step(engine::World::kFixedStep);
    }
    // The frame after the feed makes the press and the later release fall in different frames, as
    // they would for a real finger.
    void Press(engine::Vector3 at) {
        engine::Input::FeedMousePosition({at.x, at.y});
        engine::Input::FeedMouseButton(0, true);
        Frames(1);
    }
    void Release(engine::Vector3 at) {
        engine::Input::FeedMousePosition({at.x, at.y});
        engine::Input::FeedMouseButton(0, false);
        Frames(1);
    }

    engine::World world;
    engine::Camera* camera = nullptr;
    TapTarget* target = nullptr;
    SoldierPosMagr* magr = nullptr;
    engine::Vector3 screen;
};

} // namespace

TEST_F(SoldierPosTapTest, ATapReachesThePositionThroughTheUnitStandingOnIt) {
    Press(screen);
    Release(screen);
    EXPECT_EQ(target->clicks, 1);
    Frames(3);
    EXPECT_EQ(target->clicks, 1) << "one tap, one click";
}

TEST_F(SoldierPosTapTest, MovingTheFingerOrHoldingItIsNoTap) {
    Press(screen);
    // Only x changes, by 80, so the release comes well away from the press although the time held
    // is short.
    engine::Vector3 away{screen.x + 80, screen.y, 0};
    engine::Input::FeedMousePosition({away.x, away.y});
    Frames(1);
    Release(away);
    EXPECT_EQ(target->clicks, 0);

    Press(screen);
    Frames(30); // half a second held: a long press
    Release(screen);
    EXPECT_EQ(target->clicks, 0);
}

TEST_F(SoldierPosTapTest, AGuideLetsOnlyItsObjectBeTapped) {
    engine::GameObject* other = engine::GameObject::Create("Elsewhere");
    magr->inOut.SetGuideGO(other);
    Press(screen);
    Release(screen);
    EXPECT_EQ(target->clicks, 0);
    // The same tap now counts, so the zero above came from the guide's object and not from the
    // press itself.
    magr->inOut.SetGuideGO(target->gameObject());
    Press(screen);
    Release(screen);
    EXPECT_EQ(target->clicks, 1);
}

TEST_F(SoldierPosTapTest, AFingerOnTheInterfaceOverThePositionIsNoTap) {
    // A button of the HUD lying over the position on the screen.
    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::GraphicRaycaster>();
    engine::GameObject* button = engine::GameObject::Create("Button");
    button->transform()->SetParent(canvas->transform(), false);
    auto* rt = engine::RectTransform::Of(button);
    // With both anchors at the lower left corner and the pivot in the middle, the anchored
    // position equals the screen point, and the 200 by 200 button reaches 100 to each side of it.
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta({200, 200});
    rt->SetAnchoredPosition({screen.x, screen.y});
    button->AddComponent<engine::Image>();
    Frames(1);

    // A touch screen: the finger alone, no mouse.
    engine::Input::FeedTouchDown(0, {screen.x, screen.y});
    Frames(1);
    engine::Input::FeedTouchUp(0, {screen.x, screen.y});
    Frames(1);
    EXPECT_EQ(target->clicks, 0);

    // Repeating the touch without the button proves that touches do reach the position, so the
    // zero above is the button's doing.
    button->SetActive(false);
    engine::Input::FeedTouchDown(0, {screen.x, screen.y});
    Frames(1);
    engine::Input::FeedTouchUp(0, {screen.x, screen.y});
    Frames(1);
    EXPECT_EQ(target->clicks, 1) << "without the button the same touch taps";
}
