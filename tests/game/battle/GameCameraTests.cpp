// The battle camera's helpers on a camera whose view is known: points on the ground map to the canvas and
// the screen where the tilted orthographic view puts them, screen points find the ground and nothing
// else, a shake returns the camera to where it stood, a fitted screen keeps the views fitted, and taps
// are cast from this camera rather than whichever camera the engine calls main.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Input.h"
#include "game/battle/CameraController.h"
#include "game/battle/GameCamera.h"
#include "game/battle/GameInOut.h"
#include "game/battle/SoldierPosMagr.h"

using engine::Vector2;
using engine::Vector3;

namespace {

constexpr float kSize = 11;
constexpr float kSin35 = 0.5735765f;
// The camera looks at the ground point (0, 0, -24); the view is 11 units high either side of it and
// 11 x 9 / 16 wide. On the ground, a step of s up the view is s / sin 35 along z.
const Vector3 kFocus{0, 0, -24};
constexpr float kHalfWidth = kSize * 0.5625f;

class GameCameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Screen::SetResolution(1080, 1920);
        engine::Input::Reset();
        engine::Random::InitState(7);
        rigGo = engine::GameObject::Create("CameraRig");
        rigGo->transform()->SetPosition(kFocus);
        camGo = engine::GameObject::Create("Main Camera");
        camGo->SetTag(engine::Camera::kMainCameraTag);
        camGo->transform()->SetParent(rigGo->transform(), false);
        // 30 units back along the view from the focus (the scene rounds this to (0, 17.21, -24.58)).
        camGo->transform()->SetLocalPosition({0, 30 * kSin35, -30 * std::cos(35 * 3.14159265f / 180)});
        camGo->transform()->SetLocalEulerAngles({35, 0, 0});
        cam = camGo->AddComponent<engine::Camera>();
        cam->SetOrthographic(true);
        cam->SetOrthographicSize(kSize);
        gameCamera = camGo->AddComponent<GameCamera>();
        rig = rigGo->AddComponent<CameraController>();
        rig->bord = {-9, -5, -30, 10};

        // The battlefield's ground: x -7..7, z -45..-3, its top at height 0.
        engine::GameObject* ground = engine::GameObject::Create("Ground");
        ground->SetLayer(SoldierPosMagr::PlaneLayer());
        auto* box = ground->AddComponent<engine::BoxCollider>();
        box->SetCenter({0, -0.05f, -24});
        box->SetSize({14, 0.1f, 42});
    }
    void TearDown() override {
        engine::Input::Reset();
        engine::Screen::Reset();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Step(engine::World::kFixedStep);
    }
    static void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-2f) {
        EXPECT_NEAR(a.x, b.x, tolerance);
        EXPECT_NEAR(a.y, b.y, tolerance);
        EXPECT_NEAR(a.z, b.z, tolerance);
    }

    engine::World world;
    engine::GameObject* rigGo = nullptr;
    engine::GameObject* camGo = nullptr;
    engine::Camera* cam = nullptr;
    GameCamera* gameCamera = nullptr;
    CameraController* rig = nullptr;
};

} // namespace

TEST_F(GameCameraTest, GroundPointsLandOnTheCanvasAndTheScreenWhereTheViewPutsThem) {
    struct Point {
        const char* name;
        Vector3 world;
        Vector2 canvas; // on the 1080 x 1920 canvas, centred
    };
    const Point points[] = {
        {"the focus", kFocus, {0, 0}},
        {"the right edge", kFocus + Vector3(kHalfWidth, 0, 0), {540, 0}},
        {"half way up", kFocus + Vector3(0, 0, kSize / 2 / kSin35), {0, 480}},
        {"the bottom-left corner", kFocus + Vector3(-kHalfWidth, 0, -kSize / kSin35), {-540, -960}},
    };
    struct ScreenCase {
        int width, height;
    };
    for (const ScreenCase screen : {ScreenCase{1080, 1920}, ScreenCase{540, 960}}) {
        engine::Screen::SetResolution(screen.width, screen.height);
        const float scale = static_cast<float>(screen.width) / 1080;
        for (const Point& p : points) {
            SCOPED_TRACE(std::string(p.name) + " on " + std::to_string(screen.width) + " px");
            engine::GameObject* marker = engine::GameObject::Create(p.name);
            marker->transform()->SetPosition(p.world);
            // The canvas does not depend on the screen's pixels; the screen-centred point does.
            ExpectNear(GameCamera::WorldToUiVector3(marker->transform()), {p.canvas.x, p.canvas.y, 0});
            ExpectNear(GameCamera::WorldToUI(p.world), {p.canvas.x * scale, p.canvas.y * scale, 0});
            ExpectNear(GameCamera::WorldToUI(marker->transform()), GameCamera::WorldToUI(p.world));
            world.DestroyImmediate(marker);
        }
    }
}

TEST_F(GameCameraTest, ScreenPointsFindTheGroundOnItsLayerOnly) {
    // Something solid on another layer in front of the focus does not stop the ray.
    engine::GameObject* crate = engine::GameObject::Create("Crate");
    crate->transform()->SetPosition({0, 2, -24});
    crate->AddComponent<engine::BoxCollider>()->SetSize({3, 3, 3});

    bool isHit = false;
    ExpectNear(GameCamera::UIToHitPlanePos({540, 960, 0}, isHit), kFocus);
    EXPECT_TRUE(isHit);
    ExpectNear(GameCamera::UIToHitPlanePos({1080, 1440, 0}, isHit),
               kFocus + Vector3(kHalfWidth, 0, kSize / 2 / kSin35));
    EXPECT_TRUE(isHit);

    // Zoomed out, the top of the screen looks past the end of the field: no ground there.
    cam->SetOrthographicSize(16);
    const Vector3 miss = GameCamera::UIToHitPlanePos({540, 1900, 0}, isHit);
    EXPECT_FALSE(isHit);
    EXPECT_EQ(miss, Vector3::zero());
}

TEST_F(GameCameraTest, ScreenPointsAreReadThroughTheInterfaceCamera) {
    // An interface camera drawing only the top half of the screen: its centre is the screen point
    // (540, 1440), which the world camera sees as the middle of its view.
    engine::GameObject* uiGo = engine::GameObject::Create("UICamera");
    auto* ui = uiGo->AddComponent<engine::Camera>();
    ui->SetRect({0, 0.5f, 1, 0.5f});
    gameCamera->Awake();
    ASSERT_EQ(GameCamera::uiCam.get(), ui);
    bool isHit = false;
    ExpectNear(GameCamera::UIToHitPlanePos({540, 1440, 0}, isHit), kFocus);
    EXPECT_TRUE(isHit);
}

TEST_F(GameCameraTest, AShakeMovesTheCameraAndLeavesItWhereItWas) {
    struct Case {
        const char* name;
        float strength;
        float reach; // the most the camera may stray on x or y
    };
    const Vector3 home = camGo->transform()->localPosition();
    for (const Case c : {Case{"given strength", 0.5f, 0.5f}, Case{"drawn strength", 0, 0.15f}}) {
        SCOPED_TRACE(c.name);
        GameCamera::CameraShake(0.4f, c.strength, true);
        float strayed = 0;
        for (int i = 0; i < 30; ++i) {
            Frames(1);
            const Vector3 d = camGo->transform()->localPosition() - home;
            EXPECT_LE(std::fabs(d.x), c.reach + 1e-4f);
            EXPECT_LE(std::fabs(d.y), c.reach + 1e-4f);
            EXPECT_FLOAT_EQ(d.z, 0) << "the shake stays in the view's plane";
            strayed = std::max(strayed, d.magnitude());
        }
        EXPECT_GT(strayed, 0.01f) << "the camera did shake";
        ExpectNear(camGo->transform()->localPosition(), home, 1e-5f);
    }

    // A move of the camera still running is finished first, so the shake settles at its end.
    engine::Tween::LocalMove(camGo->transform(), home + Vector3(0, 1, 0), 2);
    Frames(5);
    GameCamera::CameraShake(0.3f);
    Frames(30);
    ExpectNear(camGo->transform()->localPosition(), home + Vector3(0, 1, 0), 1e-5f);
}

TEST_F(GameCameraTest, FittingATallerScreenWidensTheViewAndTheViewsKeepTheFit) {
    struct Case {
        const char* name;
        Vector2 screen;
        float size;
    };
    const Case cases[] = {
        {"the authored 9:16 keeps everything", {1080, 1920}, kSize},
        {"a taller phone sees more", {1080, 2340}, 2340.0f / 1080 * kSize * 0.5625f},
        {"a wider tablet sees less", {1536, 2048}, 2048.0f / 1536 * kSize * 0.5625f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cam->SetOrthographicSize(kSize);
        rig->transform()->SetPosition(kFocus);
        GameCamera::SetMainCamera(c.screen);
        const float b = (c.size - kSize) / kSin35;
        EXPECT_NEAR(cam->orthographicSize(), c.size, 1e-4f);
        EXPECT_NEAR(rig->transform()->position().z, kFocus.z - b, 1e-4f);
        EXPECT_NEAR(rig->originZ, kFocus.z - b, 1e-4f);
        EXPECT_NEAR(rig->townZ, b + rig->bord.x, 1e-4f);
        // Back from a zoom, the castle view returns to the fitted size, not the authored one.
        cam->SetOrthographicSize(5);
        rig->MoveToView_Castle();
        Frames(40);
        EXPECT_NEAR(cam->orthographicSize(), c.size, 1e-3f);
        EXPECT_NEAR(rig->transform()->position().z, kFocus.z - b, 1e-3f);
    }
    // A screen without area changes nothing.
    const float before = cam->orthographicSize();
    GameCamera::SetMainCamera({0, 1920});
    EXPECT_FLOAT_EQ(cam->orthographicSize(), before);
}

namespace {
class TapTarget : public engine::Behaviour, public GameInOut::IClick {
public:
    int clicks = 0;
    void Click3D() override { ++clicks; }
};
} // namespace

TEST_F(GameCameraTest, TapsAreCastFromTheBattleCamera) {
    // Another camera, enabled first and tagged as the engine's main one, looks somewhere else entirely;
    // the battle camera is untagged.
    engine::GameObject* other = engine::GameObject::Create("Other Camera");
    other->transform()->SetPosition({100, 50, 100});
    other->transform()->SetEulerAngles({90, 0, 0});
    other->SetTag(engine::Camera::kMainCameraTag);
    auto* otherCam = other->AddComponent<engine::Camera>();
    otherCam->SetOrthographic(true);
    cam->SetEnabled(false);
    camGo->SetTag("Untagged");
    cam->SetEnabled(true);
    ASSERT_EQ(engine::Camera::main(), otherCam);
    ASSERT_EQ(GameCamera::mainCam.get(), cam);

    engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    engine::GameObject* pos = engine::GameObject::Create("Pos1");
    pos->SetLayer(SoldierPosMagr::SoldierPosLayer());
    pos->transform()->SetPosition({0, 3, -38});
    pos->AddComponent<engine::BoxCollider>();
    auto* target = pos->AddComponent<TapTarget>();
    SoldierPosMagr::Instance();
    const Vector3 at = cam->WorldToScreenPoint({0, 3, -38});
    engine::Input::FeedMousePosition({at.x, at.y});
    engine::Input::FeedMouseButton(0, true);
    Frames(1);
    engine::Input::FeedMouseButton(0, false);
    Frames(1);
    EXPECT_EQ(target->clicks, 1);
}
