/*
 * Checks the camera's conversions between world, viewport and screen space, its rays, and the
 * choice of the main camera. Most conversions are tested as round trips, with a physics raycast, a
 * plane or a written-out formula as independent evidence. Viewport points run from 0 to 1 and
 * screen points are in pixels, and both carry in z the depth in front of the camera. Objects are
 * created in the fixture's world, while the screen size is static state that is reset after each
 * test.
 */
#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/math/Plane.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

class CameraTest : public ::testing::Test {
protected:
    // The resolution outlives the world, so a size set by one test would otherwise change the
    // aspect in the next.
    void TearDown() override { Screen::Reset(); }

    // The battle view: orthographic, tilted 35 degrees down, behind and above the field.
    Camera* BattleCamera() {
        GameObject* go = GameObject::Create("Main Camera");
        go->SetTag(Camera::kMainCameraTag);
        go->transform()->SetPosition({0, 14, -20});
        go->transform()->SetRotation(Quaternion::Euler(35, 0, 0));
        auto* cam = go->AddComponent<Camera>();
        cam->SetOrthographic(true);
        // The size is half the visible height: 9.6 shows 19.2 units, which is 100 pixels per unit
        // on a screen 1920 pixels high.
        cam->SetOrthographicSize(9.6f);
        return cam;
    }
    World world;
};

} // namespace

TEST_F(CameraTest, TiltedOrthographicRoundTripHitsTheGround) {
    Camera* cam = BattleCamera();
    GameObject* ground = GameObject::Create("ground");
    // The box is 1 high, so lowering it by half puts its top face at y = 0, where the test points
    // lie.
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({60, 1, 60});

    const Vector3 points[] = {{0, 0, 0}, {3.5f, 0, 2}, {-4, 0, -6}, {5, 0, 9}};
    for (Vector3 p : points) {
        Vector3 screen = cam->WorldToScreenPoint(p);
        EXPECT_GT(screen.z, 0.0f) << "in front of the camera";
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(cam->ScreenPointToRay(screen), hit));
        ExpectNear(hit.point, p, 1e-3f);
        // Works only because screen.z still holds the depth from WorldToScreenPoint; x and y alone
        // fix a line, not a point.
        ExpectNear(cam->ScreenToWorldPoint(screen), p, 1e-3f);
        EXPECT_NEAR(Vector3::Dot(cam->ScreenPointToRay(screen).direction, cam->transform()->forward()), 1.0f,
                    1e-6f)
            << "orthographic rays are parallel";
    }
    // The centre of the screen looks at the point the forward axis meets the ground.
    Ray centre = cam->ScreenPointToRay({540, 960, 0});
    float enter = 0;
    ASSERT_TRUE(Plane(Vector3::up(), Vector3::zero()).Raycast(centre, enter));
    // The slant distance for a drop of 14 at 35 degrees: 14 / 0.574 is about 24.4, which meets the
    // ground close to the origin.
    Vector3 ahead =
        cam->transform()->position() + cam->transform()->forward() * (14 / std::sin(35 * Mathf::Deg2Rad));
    ExpectNear(centre.GetPoint(enter), ahead, 1e-3f);
}

TEST_F(CameraTest, ViewportAndWorldInvertEachOtherForBothProjections) {
    struct Case {
        const char* what;
        bool ortho;
        Rect rect;
        int width, height;
    };
    const Case cases[] = {
        {"orthographic portrait", true, {0, 0, 1, 1}, 1080, 1920},
        {"perspective landscape", false, {0, 0, 1, 1}, 1920, 1080},
        {"perspective in the right half", false, {0.5f, 0, 0.5f, 1}, 800, 600},
    };
    for (const auto& c : cases) {
        Screen::SetResolution(c.width, c.height);
        GameObject* go = GameObject::Create("cam");
        go->transform()->SetPosition({1, 5, -8});
        go->transform()->SetRotation(Quaternion::Euler(30, 20, 0));
        auto* cam = go->AddComponent<Camera>();
        cam->SetOrthographic(c.ortho);
        cam->SetRect(c.rect);
        for (Vector3 v : {Vector3{0.5f, 0.5f, 10}, Vector3{0, 1, 3}, Vector3{0.9f, 0.1f, 25}}) {
            Vector3 w = cam->ViewportToWorldPoint(v);
            ExpectNear(cam->WorldToViewportPoint(w), v, 1e-3f);
            Vector3 s = cam->ViewportToScreenPoint(v);
            ExpectNear(cam->ScreenToWorldPoint(s), w, 1e-3f);
            Ray r = cam->ViewportPointToRay(v);
            // Projecting onto the ray gives the distance to w wherever the ray starts, so the
            // check does not depend on the choice of origin.
            float along = Vector3::Dot(w - r.origin, r.direction);
            ExpectNear(r.GetPoint(along), w, 2e-3f);
        }
        // The aspect is that of the camera's own rectangle, not of the screen: the right half of
        // 800 by 600 gives 400 / 600, about 0.667.
        EXPECT_NEAR(cam->aspect(), c.rect.width * c.width / (c.rect.height * c.height), 1e-5f) << c.what;
        world.DestroyImmediate(go);
    }
}

TEST_F(CameraTest, ScreenPointsAreInPixelsFromTheBottomLeft) {
    Screen::SetResolution(540, 960);
    Camera* cam = BattleCamera();
    Vector3 top = cam->ViewportToWorldPoint({0.5f, 1, 10});
    Vector3 s = cam->WorldToScreenPoint(top);
    // The middle of 540 pixels is 270, and the top edge is y = 960 because y grows upwards.
    EXPECT_NEAR(s.x, 270, 1e-2f);
    EXPECT_NEAR(s.y, 960, 1e-2f);
    Screen::SetResolution(0, 100);
    EXPECT_EQ(Screen::width(), 540) << "a zero size is refused";
}

TEST_F(CameraTest, GroundFormulaOfTheOrthographicViewMatchesViewportPoints) {
    // Point on the camera's plane for a viewport point: position + up * (vy - 0.5) * 2 * size
    // + right * aspect * size * 2 * (vx - 0.5).
    Camera* cam = BattleCamera();
    const Transform* t = cam->transform();
    float size = cam->orthographicSize();
    // The cast keeps the fraction; in integers 1080 / 1920 would be 0.
    float aspect = static_cast<float>(Screen::width()) / Screen::height();
    for (Vector2 v : {Vector2{0.5f, 0.5f}, Vector2{0.1f, 0.8f}, Vector2{1, 0}}) {
        // For (0.1, 0.8) at 1080 by 1920 this moves 0.3 * 19.2 = 5.76 up and 0.4 * 10.8 = 4.32 to
        // the left.
        Vector3 formula = t->position() + t->up() * ((v.y - 0.5f) * 2 * size) +
                          t->right() * (aspect * size * 2 * (v.x - 0.5f));
        ExpectNear(cam->ViewportToWorldPoint({v.x, v.y, 0}), formula, 1e-4f);
    }
}

TEST_F(CameraTest, MainIsTheFirstEnabledTaggedCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    GameObject* untagged = GameObject::Create("ui");
    untagged->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), nullptr) << "untagged cameras never count";
    Camera* first = BattleCamera();
    Camera* second = BattleCamera();
    EXPECT_EQ(Camera::main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    first->SetEnabled(true);
    EXPECT_EQ(Camera::main(), second) << "re-enabled cameras queue behind";
    // Destroy takes effect later, in the step below, yet main must already pass over the camera.
    world.Destroy(second->gameObject());
    EXPECT_EQ(Camera::main(), first) << "a camera being destroyed is no longer main";
    world.Step(World::kFixedStep);
    EXPECT_EQ(Camera::main(), first);
    // The two left are the untagged one and first: allCameras counts cameras whatever their tag.
    EXPECT_EQ(Camera::allCameras().size(), 2u);
    // The answer is kept between changes; each kind of change is seen at once.
    untagged->SetTag(Camera::kMainCameraTag);
    // Its camera was enabled before the others and has kept that place, so the tag alone puts it
    // in front of first.
    EXPECT_EQ(Camera::main(), untagged->GetComponent<Camera>()) << "tagged, the earliest enabled one leads";
    untagged->SetTag("Untagged");
    EXPECT_EQ(Camera::main(), first);
    first->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr) << "an inactive object's camera does not count";
    first->gameObject()->SetActive(true);
    EXPECT_EQ(Camera::main(), first);
    // Unlike Destroy above, the object is gone at once, so a remembered answer would point to a
    // dead camera.
    world.DestroyImmediate(first->gameObject());
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* later = BattleCamera();
    EXPECT_EQ(Camera::main(), later);
}
