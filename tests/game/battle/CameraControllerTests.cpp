// The camera rig driven by fed fingers, as the front end feeds them: one finger pans the rig inside its
// bounds, two fingers zoom the camera within its size limits, the first levels keep the camera still, and
// the scripted moves glide to where they are sent.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Ray.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Input.h"
#include "engine/ui/UiComponents.h"
#include "game/battle/CameraController.h"
#include "game/battle/GameCamera.h"
#include "game/player/LevelManager.h"
#include "tests/game/battle/fixtures/BattleFixture.h"

using engine::Vector2;
using engine::Vector3;

namespace {

constexpr float kStartSize = 11;
const Vector3 kRigStart{0, 0, -24};
// Bounds written as the scenes write them (negative width): x over [-5, 5], z over [-39, -9].
const engine::Rect kBord{-9, -5, -30, 10};
// A finger this far from the press has started a drag ((1080^2 + 1920^2) x 0.0003 is about 38 px squared).
constexpr float kPastThreshold = 50;

void ExpectNear(Vector3 a, Vector3 b, const std::string& what = "") {
    EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-3f) << what;
}

// Builds a rig, a camera and an event system by hand and drives them with fed touches. Each helper
// feeds input and then steps the world, so the rig sees a press, a move and a lift in separate
// frames.
class CameraRigTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The selected level is static and outlives the test, so it is saved here and put back in
        // TearDown. It must be above 10 before SetEnableOperation(true) is called below, or the
        // rig would stay inoperable.
        savedLevel_ = LevelManager::currentSelectLevel;
        LevelManager::currentSelectLevel = 20;
        // The pixel distances in these tests depend on this resolution: the drag threshold, the
        // 108 px that make 3 units, and the swipe length.
        engine::Screen::SetResolution(1080, 1920);
        engine::Input::Reset();
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();

        // The battle's rig: over the middle of the field, the camera 35 degrees down looking at the rig.
        rigGo = engine::GameObject::Create("CameraRig");
        rigGo->transform()->SetPosition(kRigStart);
        engine::GameObject* camGo = engine::GameObject::Create("Main Camera");
        camGo->SetTag(engine::Camera::kMainCameraTag);
        camGo->transform()->SetParent(rigGo->transform(), false);
        // The height over the distance back, 17.21 / 24.58, is the tangent of 35 degrees, so the
        // middle of the view falls on the rig's origin. Moving the rig therefore moves the
        // looked-at point by the same amount.
        camGo->transform()->SetLocalPosition({0, 17.21f, -24.58f});
        camGo->transform()->SetLocalEulerAngles({35, 0, 0});
        cam = camGo->AddComponent<engine::Camera>();
        cam->SetOrthographic(true);
        cam->SetOrthographicSize(kStartSize);
        camGo->AddComponent<GameCamera>();
        // Added once the camera exists under the rig with its size set, because the controller
        // keeps that size as originSize, the one the town and castle views return to.
        rig = rigGo->AddComponent<CameraController>();
        rig->bord = kBord;
        rig->dirAngle = 180;
        rig->SetEnableOperation(true);
        rig->SetEnableMove(true);
        Frames(1);
    }
    void TearDown() override {
        engine::Input::Reset();
        engine::Screen::Reset();
        LevelManager::currentSelectLevel = savedLevel_;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Step(engine::World::kFixedStep);
    }
    // Remembers where the finger went down, so that the one-argument Up can lift it at its last
    // place.
    void Down(int finger, Vector2 at) {
        engine::Input::FeedTouchDown(finger, at);
        at_[finger] = at;
        Frames(1);
    }
    void Move(int finger, Vector2 at) {
        engine::Input::FeedTouchMove(finger, at);
        at_[finger] = at;
        Frames(1);
    }
    void Up(int finger, Vector2 at) {
        engine::Input::FeedTouchUp(finger, at);
        Frames(2); // the frame that reports the lift, and the one that forgets the finger
    }
    // Lifts the finger where it is.
    void Up(int finger) { Up(finger, at_[finger]); }
    // Press at `from`, pass the drag threshold along the way, then end at from + delta; the finger stays
    // down.
    void DragBy(Vector2 from, Vector2 delta) {
        // The stretch up to the threshold starts the drag without panning, so the rig moves by
        // delta alone. From (540, 960) with a delta of (108, 0) the finger goes to (590, 960) and
        // then to (698, 960), and 108 px count.
        Down(0, from);
        const float len = delta.magnitude();
        // A zero delta has no direction to divide out, so the finger is sent to the right and the
        // drag still starts.
        const Vector2 dir = len > 0 ? delta / len : Vector2(1, 0);
        const Vector2 start = from + dir * kPastThreshold;
        Move(0, start);
        Move(0, start + delta);
    }
    // Spreads (or closes) two fingers about the screen centre from one distance to another in steps.
    void Pinch(float fromDistance, float toDistance, int steps, Vector2 c = {540, 960}) {
        // The presses come one frame apart, so for one frame finger 0 is alone on the screen, as
        // with real hands.
        Down(0, c - Vector2(fromDistance / 2, 0));
        Down(1, c + Vector2(fromDistance / 2, 0));
        for (int i = 1; i <= steps; ++i) {
            // Finger distance after step i: from 200 to 400 in 5 steps it goes 240, 280, 320, 360,
            // 400. Both fingers are moved before the frame runs, so the rig never sees a half-made
            // step.
            const float d = fromDistance + (toDistance - fromDistance) * static_cast<float>(i) / steps;
            at_[0] = c - Vector2(d / 2, 0);
            at_[1] = c + Vector2(d / 2, 0);
            engine::Input::FeedTouchMove(0, at_[0]);
            engine::Input::FeedTouchMove(1, at_[1]);
            Frames(1);
            sizes.push_back(cam->orthographicSize());
        }
    }
    Vector3 RigPos() const { return rig->transform()->position(); }

    engine::World world;
    engine::GameObject* rigGo = nullptr;
    engine::Camera* cam = nullptr;
    CameraController* rig = nullptr;
    // Camera size after each pinch step. Pinch only appends, so a test that reads the list clears
    // it first.
    std::vector<float> sizes;

private:
    std::map<int, Vector2> at_;
    int savedLevel_ = 1;
};

} // namespace

TEST_F(CameraRigTest, StartsFromTheSceneAuthoredState) {
    EXPECT_FLOAT_EQ(rig->originSize, kStartSize);
    EXPECT_FLOAT_EQ(rig->originZ, kRigStart.z);
    EXPECT_EQ(CameraController::Instance(), rig);
    // A rig the scene leaves at its defaults: the camp's drag angle, speeds, and no operation.
    engine::GameObject* plain = engine::GameObject::Create("PlainRig");
    // Only the defaults of this second controller matter; it is removed again at once so that two
    // rigs do not run side by side.
    const CameraController* fresh = plain->AddComponent<CameraController>();
    EXPECT_FLOAT_EQ(fresh->dirAngle, 135);
    EXPECT_FLOAT_EQ(fresh->moveSpeed, 30);
    EXPECT_FLOAT_EQ(fresh->scaleSpeed, 3);
    EXPECT_FALSE(fresh->EnableOperation());
    EXPECT_FALSE(fresh->EnableMove());
    world.DestroyImmediate(plain);
}

TEST_F(CameraRigTest, PinchZoomsTheRightWayAndStaysWithinItsLimits) {
    struct Case {
        const char* name;
        float from, to;
        float expected; // the size reached
    };
    // Each frame the size moves by 3 x (change of distance) x -0.01.
    const Case cases[] = {
        {"fingers apart zoom in", 200, 400, kStartSize - 3 * 200 * 0.01f},
        {"fingers together zoom out", 400, 300, kStartSize + 3 * 100 * 0.01f},
        {"far apart stops at the closest size", 100, 1000, CameraController::kMinOrthoSize},
        {"close together stops at the widest size", 1000, 100, CameraController::kMaxOrthoSize},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case is worked out from the starting size. 200 px apart gives 11 - 6 = 5 and 100 px
        // together gives 11 + 3 = 14, while the 900 px pinches would change the size by 27 and so
        // have to stop at a limit.
        cam->SetOrthographicSize(kStartSize);
        sizes.clear();
        Pinch(c.from, c.to, 30);
        EXPECT_NEAR(cam->orthographicSize(), c.expected, 1e-3f);
        // Looks at each step as well as the end, so a size that passes a limit for a frame and is
        // then pulled back is caught too.
        for (float s : sizes) {
            EXPECT_GE(s, CameraController::kMinOrthoSize);
            EXPECT_LE(s, CameraController::kMaxOrthoSize);
        }
        ExpectNear(RigPos(), kRigStart, "a pinch never pans");
        // The finger left on the screen after the pinch does not pan either.
        Up(1);
        // These moves are far past the drag threshold, so the rig holds still because the press
        // was part of a pinch, not because the finger moved too little.
        Move(0, {100, 300});
        Move(0, {900, 1800});
        ExpectNear(RigPos(), kRigStart, "the finger left after a pinch");
        Up(0, {900, 1800});
    }
}

TEST_F(CameraRigTest, ADragMovesTheRigWithTheFingerTurnedByTheRigsYaw) {
    struct Case {
        const char* name;
        float rigYaw, dirAngle;
        Vector2 delta;
        Vector3 expected; // rig movement
    };
    // 108 px is a tenth of the reference width: 3 world units at move speed 30. Turned by 180 degrees in
    // all, the world follows the finger: the rig goes the other way.
    const Case cases[] = {
        {"right", 0, 180, {108, 0}, {-3, 0, 0}},
        {"up", 0, 180, {0, 108}, {0, 0, -3}},
        {"down and left", 0, 180, {-36, -72}, {1, 0, 2}},
        {"the camp's default angle on a rig turned 45 degrees", 45, 135, {108, 0}, {-3, 0, 0}},
        {"a quarter turn more sends a right drag along z", 0, 90, {108, 0}, {0, 0, -3}},
    };
    // Both axes are scaled by the width: (-36, -72) px is a thirtieth and a fifteenth of 1080,
    // which at speed 30 gives 1 and 2 units. The rig's yaw and dirAngle add up, so 45 + 135 acts
    // like 0 + 180.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rig->transform()->SetPosition(kRigStart);
        rig->transform()->SetEulerAngles({0, c.rigYaw, 0});
        rig->dirAngle = c.dirAngle;
        DragBy({540, 960}, c.delta);
        EXPECT_TRUE(rig->dragging);
        ExpectNear(RigPos(), kRigStart + c.expected);
        Up(0);
        EXPECT_FALSE(rig->dragging);
        EXPECT_FALSE(rig->mouseDown);
    }
}

TEST_F(CameraRigTest, TheMouseDragsLikeAFinger) {
    // The pointer is placed before the button goes down, so the press begins at the screen centre.
    // The two moves are those of DragBy, and the rig must travel the same 3 units.
    engine::Input::FeedMousePosition({540, 960});
    engine::Input::FeedMouseButton(0, true);
    Frames(1);
    for (Vector2 at : {Vector2(540 + kPastThreshold, 960), Vector2(540 + kPastThreshold + 108, 960)}) {
        engine::Input::FeedMousePosition(at);
        Frames(1);
    }
    ExpectNear(RigPos(), kRigStart + Vector3(-3, 0, 0));
    engine::Input::FeedMouseButton(0, false);
    Frames(1);
    EXPECT_FALSE(rig->mouseDown);
}

TEST_F(CameraRigTest, ADragNeverLeavesTheBoundsWhicheverSignTheirSizesHave) {
    // The same area written from either corner: the rig stays in x [-5, 5], z [-39, -9].
    const engine::Rect bords[] = {kBord, {-39, 5, 30, -10}, {-39, -5, 30, 10}, {-9, 5, -30, -10}};
    // In these rectangles x and width describe the range along z, y and height the range along x.
    // A negative size runs back from the corner: -9 with a width of -30 covers z from -39 to -9.
    const Vector2 pushes[] = {{3000, 0}, {-3000, 0}, {0, 3000}, {0, -3000}, {2500, 2500}};
    for (const engine::Rect& b : bords) {
        rig->bord = b;
        // Starts from the rig's own position, so the edge checks after the pushes pass only if a
        // drag really carried the rig there.
        float minX = 0, maxX = 0, minZ = kRigStart.z, maxZ = kRigStart.z;
        for (Vector2 push : pushes) {
            SCOPED_TRACE("bord " + std::to_string(b.x) + "," + std::to_string(b.y) + "," +
                         std::to_string(b.width) + "," + std::to_string(b.height) + " push " +
                         std::to_string(push.x) + "," + std::to_string(push.y));
            rig->transform()->SetPosition(kRigStart);
            Down(0, {540, 960});
            for (int i = 1; i <= 10; ++i) {
                // Goes out in ten steps and checks the bounds after each, so leaving them for a
                // single frame is noticed.
                Move(0, Vector2(540, 960) + push * (static_cast<float>(i) / 10));
                const Vector3 p = RigPos();
                EXPECT_GE(p.x, -5 - 1e-4f);
                EXPECT_LE(p.x, 5 + 1e-4f);
                EXPECT_GE(p.z, -39 - 1e-4f);
                EXPECT_LE(p.z, -9 + 1e-4f);
                EXPECT_FLOAT_EQ(p.y, 0);
                minX = std::min(minX, p.x);
                maxX = std::max(maxX, p.x);
                minZ = std::min(minZ, p.z);
                maxZ = std::max(maxZ, p.z);
            }
            Up(0);
        }
        // Every edge can be reached, so the whole field can be looked at.
        EXPECT_NEAR(minX, -5, 1e-3f);
        EXPECT_NEAR(maxX, 5, 1e-3f);
        EXPECT_NEAR(minZ, -39, 1e-3f);
        EXPECT_NEAR(maxZ, -9, 1e-3f);
    }
}

TEST_F(CameraRigTest, AMoveBelowTheThresholdIsNoDrag) {
    Down(0, {540, 960});
    // The squared distance is 900 + 400 = 1300, below the threshold of about 1456.
    Move(0, {540 + 30, 960 + 20}); // 36 px: just short of the threshold
    EXPECT_FALSE(rig->dragging);
    ExpectNear(RigPos(), kRigStart);
    Up(0, {570, 980});
    ExpectNear(RigPos(), kRigStart);
}

TEST_F(CameraRigTest, LevelsUpToTenCannotDragOrPinch) {
    struct Case {
        int level;
        bool operable;
    };
    for (const Case c : {Case{1, false}, Case{10, false}, Case{11, true}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        LevelManager::currentSelectLevel = c.level;
        // Called again after the level changes, since the level decides whether the request is
        // granted: asking for true at level 10 still leaves EnableOperation false.
        rig->SetEnableOperation(true);
        EXPECT_EQ(rig->EnableOperation(), c.operable);
        rig->transform()->SetPosition(kRigStart);
        cam->SetOrthographicSize(kStartSize);

        DragBy({540, 960}, {108, 0});
        Up(0);
        Pinch(200, 400, 5);
        Up(1);
        Up(0);
        EXPECT_EQ(RigPos() != kRigStart, c.operable);
        // Beyond having moved at all, the rig must have gone left, as a drag to the right sends
        // it.
        EXPECT_EQ(RigPos().x < kRigStart.x, c.operable);
        EXPECT_EQ(cam->orthographicSize() != kStartSize, c.operable);
    }
}

TEST_F(CameraRigTest, APointerOverTheInterfaceDoesNothingUntilADragRuns) {
    // An interface band over the lower half of the screen.
    engine::GameObject* canvasGo = engine::GameObject::Create("Canvas");
    canvasGo->AddComponent<engine::Canvas>();
    canvasGo->AddComponent<engine::CanvasScaler>();
    canvasGo->AddComponent<engine::GraphicRaycaster>();
    engine::GameObject* band = engine::GameObject::Create("Band");
    band->transform()->SetParent(canvasGo->transform(), false);
    // Anchored to the bottom half with no extra size, the band covers screen heights 0 to 960. The
    // touches at 400 fall on it and those at 1500 do not.
    auto* rt = engine::RectTransform::Of(band);
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 0.5f});
    rt->SetSizeDelta({0, 0});
    band->AddComponent<engine::Image>();
    Frames(1);

    DragBy({540, 400}, {108, 0});
    Up(0);
    ExpectNear(RigPos(), kRigStart, "a drag that starts on the interface");
    Pinch(200, 400, 5, {540, 400});
    Up(1);
    Up(0);
    EXPECT_FLOAT_EQ(cam->orthographicSize(), kStartSize);

    // A drag that started over the field goes on when the finger crosses the interface.
    Down(0, {540, 1500});
    Move(0, {540, 1500 - kPastThreshold});
    Move(0, {540, 400});
    EXPECT_TRUE(rig->dragging);
    // Dragging down sends the rig towards larger z, which shows that the pan went on over the
    // band.
    EXPECT_GT(RigPos().z, kRigStart.z);
    Up(0, {540, 400});
}

TEST_F(CameraRigTest, SwitchingOperationOrMovingOffMidDragEndsTheDrag) {
    for (int which = 0; which < 2; ++which) {
        SCOPED_TRACE(which == 0 ? "operation" : "moving");
        rig->SetEnableOperation(true);
        rig->SetEnableMove(true);
        rig->transform()->SetPosition(kRigStart);
        DragBy({540, 960}, {108, 0});
        ASSERT_TRUE(rig->dragging);
        // The rig has already panned by now. It must stay at this place, not return to the start,
        // when the drag is cut off.
        const Vector3 held = RigPos();
        if (which == 0)
            rig->SetEnableOperation(false);
        else
            rig->SetEnableMove(false);
        EXPECT_FALSE(rig->dragging);
        EXPECT_FALSE(rig->mouseDown);
        EXPECT_FLOAT_EQ(rig->lastDIc, 0);
        // Switching back on mid-press does not pick the old drag up again.
        rig->SetEnableOperation(true);
        rig->SetEnableMove(true);
        // Both moves are far past the threshold. The finger has been down all along, so the ended
        // press must not start a new drag by itself.
        Move(0, {900, 960});
        Move(0, {100, 500});
        ExpectNear(RigPos(), held);
        Up(0, {100, 500});
    }
}

TEST_F(CameraRigTest, StopDraggingHandsTheFingerOver) {
    DragBy({540, 960}, {108, 0});
    const Vector3 held = RigPos();
    rig->StopDragging();
    // Operation and moving are still on and the finger travels far to the left, so StopDragging
    // alone is what holds the rig.
    Move(0, {100, 960});
    ExpectNear(RigPos(), held);
    Up(0, {100, 960});
}

TEST_F(CameraRigTest, AVerticalSwipeSwitchesTheCampViewOnlyWhileMovingIsOff) {
    std::vector<bool> switches;
    rig->EvtSwitchView.Subscribe([&](bool up) { switches.push_back(up); });
    struct Case {
        const char* name;
        bool moving;
        float dy; // 10 % of the screen height is 192 px
        std::optional<bool> expected;
    };
    const Case cases[] = {
        {"up towards the town", false, 300, true},
        {"down towards the castle", false, -300, false},
        {"too short", false, 150, std::nullopt},
        {"sideways", false, 0, std::nullopt},
        {"with moving on the swipe is a pan", true, 300, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        switches.clear();
        rig->SetEnableMove(c.moving);
        Down(0, {540, 960});
        // The finger moves half the height and is lifted at the full height. For 300 px the last
        // move is only 150 px up, below the 192 needed, so the swipe counts only if it is measured
        // to the release point. The 300 px sideways are the same in each case.
        Move(0, {840, 960 + c.dy / 2});
        Up(0, {840, 960 + c.dy});
        // An empty expectation means no event at all, which differs from an event carrying false,
        // the swipe down.
        if (c.expected) {
            ASSERT_EQ(switches.size(), 1u);
            EXPECT_EQ(switches[0], *c.expected);
        } else {
            EXPECT_TRUE(switches.empty());
        }
    }
    // A finger the system takes away (focus lost) is no swipe.
    switches.clear();
    rig->SetEnableMove(false);
    Down(0, {540, 960});
    // 440 px is long enough for a swipe, so the silence that follows is due to the cancelled
    // touch.
    Move(0, {540, 1400});
    engine::Input::FeedTouchCancel(0);
    Frames(2);
    EXPECT_TRUE(switches.empty());
    EXPECT_FALSE(rig->mouseDown);
    // Moving switched off in the middle of the press ends it: nothing to report at the release.
    switches.clear();
    rig->SetEnableMove(true);
    Down(0, {540, 960});
    // At the release moving is off and the finger is 440 px up, which would be a swipe if the
    // press still counted.
    rig->SetEnableMove(false);
    Up(0, {540, 1400});
    EXPECT_TRUE(switches.empty());
}

TEST_F(CameraRigTest, ScriptedMovesEndWhereTheyAreSent) {
    int completions = 0;
    rig->SetCameraPos(2, -30, [&] { ++completions; });
    // The move must take time: still running after 10 frames, finished after 40, with its
    // completion called once.
    Frames(10);
    EXPECT_TRUE(rig->IsMoving());
    Frames(30);
    ExpectNear(RigPos(), {2, 0, -30}, "SetCameraPos");
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(rig->IsMoving());

    engine::GameObject* tile = engine::GameObject::Create("GoldMine");
    tile->transform()->SetPosition({3, 0.5f, -20});
    rig->MoveToView_GoldMine(tile->transform());
    Frames(40);
    ExpectNear(RigPos(), {3, 0, -24}, "gold mine: 4 units in front of the tile");
    EXPECT_NEAR(cam->orthographicSize(), kStartSize / 2, 1e-3f);

    // The town view takes its z from townZ, goes back to the middle in x, and undoes the halved
    // size of the gold mine view.
    rig->townZ = -12;
    rig->MoveToView_Town();
    Frames(40);
    ExpectNear(RigPos(), {0, 0, -12}, "town");
    EXPECT_NEAR(cam->orthographicSize(), kStartSize, 1e-3f);

    // Sets another size first, so that the castle view has something to restore. The rig's z
    // returns to the one it started with.
    cam->SetOrthographicSize(5);
    rig->MoveToView_Castle();
    Frames(40);
    ExpectNear(RigPos(), kRigStart, "castle");
    EXPECT_NEAR(cam->orthographicSize(), kStartSize, 1e-3f);

    // A newer move replaces one still running, whose completion is dropped.
    rig->SetCameraPos(4, -10, [&] { ++completions; });
    Frames(5);
    rig->SetCameraPos(-4, -30);
    Frames(40);
    ExpectNear(RigPos(), {-4, 0, -30}, "the later move wins");
    EXPECT_EQ(completions, 1);
}

TEST_F(CameraRigTest, TransToCarriesRigAndCameraAndABreakableOneGivesWayToADrag) {
    engine::GameObject* target = engine::GameObject::Create("View");
    target->transform()->SetPosition({2, 0, -30});
    engine::GameObject* eye = engine::GameObject::Create("Eye");
    eye->transform()->SetParent(target->transform(), false);
    eye->transform()->SetLocalPosition({0, 10, -14});
    eye->transform()->SetLocalEulerAngles({40, 0, 0});

    rig->TransTo(target->transform(), 0.5f, false);
    // An unbreakable move keeps the rig while the player drags.
    DragBy({540, 960}, {108, 0});
    Frames(30);
    ExpectNear(RigPos(), {2, 0, -30}, "rig");
    // The camera ends on the target's child: (2, 0, -30) plus the local (0, 10, -14) gives (2, 10,
    // -44), with the child's tilt of 40 degrees.
    ExpectNear(cam->transform()->position(), {2, 10, -44}, "camera");
    EXPECT_NEAR(cam->transform()->eulerAngles().x, 40, 1e-2f);
    Up(0);

    // Brings the rig back to its start, so the breakable move has a way to go and can be caught in
    // the middle.
    rig->SetCameraPos(0, -24);
    Frames(40);
    rig->TransTo(target->transform(), 2, true);
    Frames(10);
    EXPECT_TRUE(rig->IsMoving());
    const Vector3 before = RigPos();
    DragBy({540, 960}, {108, 0});
    EXPECT_FALSE(rig->IsMoving()) << "a drag breaks the move";
    // Long enough for the 2 second move to have arrived if it were still running. The rig staying
    // above z = -29.5 shows that it did not resume after the drag.
    Frames(120);
    // The rig stays where the drag took it, short of the target.
    EXPECT_LT(RigPos().z, -24.0f + 0.01f);
    EXPECT_GT(RigPos().z, -30.0f + 0.5f);
    EXPECT_LT(RigPos().x, before.x);
    Up(0);
}

// The shipped battle scene: the camera starts where the battle has always been drawn from, the rig is
// operable only past level 10, and panning at the closest zoom never shows anything but the field.
namespace battle_test {
namespace {

// Uses the real battle scene in place of the hand-built rig. Screen and input are set after the
// base set-up and reset before the base tear-down.
class BattleSceneCameraTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        engine::Screen::SetResolution(1080, 1920);
        engine::Input::Reset();
    }
    void TearDown() override {
        engine::Input::Reset();
        engine::Screen::Reset();
        BattleTest::TearDown();
    }
};

TEST_F(BattleSceneCameraTest, TheCameraStartsWhereItAlwaysWasUnderAnOperableRig) {
    for (const int level : {5, 20}) {
        SCOPED_TRACE("level " + std::to_string(level));
        LoadBattle({}, level);
        Frames(2);
        CameraController* rig = CameraController::Instance();
        ASSERT_NE(rig, nullptr);
        ASSERT_EQ(rig->gameObject()->transform()->parent(), root->transform());
        engine::Camera* cam = GameCamera::mainCam.get();
        ASSERT_NE(cam, nullptr);
        EXPECT_EQ(cam, engine::Camera::main());
        EXPECT_EQ(rig->RigCamera(), cam);
        // The same place as in the hand-built rig: z is the rig's -24 plus the camera's local
        // -24.58.
        ExpectNear(cam->transform()->position(), {0, 17.21f, -48.58f}, "camera position");
        ExpectNear(cam->transform()->eulerAngles(), {35, 0, 0}, "camera rotation");
        EXPECT_FLOAT_EQ(cam->orthographicSize(), 11);
        // The controller's camera reference point still marks the camera.
        ASSERT_NE(battle->camPos1.get(), nullptr);
        ExpectNear(battle->camPos1->position(), cam->transform()->position(), "camPos1");
        EXPECT_EQ(rig->EnableOperation(), level > 10);
        EXPECT_TRUE(rig->EnableMove());
        // Takes the whole scene down before the next level is loaded, so the rig instance and main
        // camera found then belong to the new scene.
        world_->DestroyImmediate(root);
        Frames(1);
    }
}

TEST_F(BattleSceneCameraTest, PanningAtTheClosestZoomKeepsTheWholeViewOnTheField) {
    LoadBattle({}, 20);
    Frames(2);
    engine::Camera* cam = GameCamera::mainCam.get();
    ASSERT_NE(cam, nullptr);
    cam->SetOrthographicSize(CameraController::kMinOrthoSize);
    const Vector2 pushes[] = {{3000, 0}, {-3000, 0}, {0, 3000}, {0, -3000}, {3000, 3000}, {-3000, -3000}};
    const Vector3 corners[] = {{0, 0, 0}, {1080, 0, 0}, {0, 1920, 0}, {1080, 1920, 0}, {540, 960, 0}};
    for (const Vector2 push : pushes) {
        SCOPED_TRACE("push " + std::to_string(push.x) + "," + std::to_string(push.y));
        // The rig is not put back between pushes: each starts where the last one left it, and 3000
        // px is far enough to cross the bounds from there.
        engine::Input::FeedTouchDown(0, {540, 960});
        Frames(1);
        for (int i = 1; i <= 10; ++i) {
            engine::Input::FeedTouchMove(0, Vector2(540, 960) + push * (static_cast<float>(i) / 10));
            Frames(1);
        }
        // Checked while the finger is still down at the end of the push, when the view is as far
        // out as that push can take it.
        for (const Vector3 corner : corners) {
            bool isHit = false;
            const Vector3 ground = GameCamera::UIToHitPlanePos(corner, isHit);
            EXPECT_TRUE(isHit) << "screen point " << corner.x << "," << corner.y;
            EXPECT_GE(ground.x, -7);
            EXPECT_LE(ground.x, 7);
            EXPECT_GE(ground.z, -45);
            EXPECT_LE(ground.z, -3);
        }
        engine::Input::FeedTouchUp(0, Vector2(540, 960) + push);
        Frames(2);
    }
}

TEST_F(BattleSceneCameraTest, AtEveryZoomPanningNeverShowsPastTheDrawnGround) {
    LoadBattle({}, 20);
    Frames(2);
    engine::Camera* cam = GameCamera::mainCam.get();
    ASSERT_NE(cam, nullptr);
    engine::GameObject* grass = engine::GameObject::Find("Grass");
    ASSERT_NE(grass, nullptr);
    // The sprite lies flat on the ground, so its size.y is measured along z in the checks below.
    const Vector3 centre = grass->transform()->position();
    const Vector2 size = grass->GetComponent<engine::SpriteRenderer>()->size();
    // Where a screen corner's line of sight meets the ground plane.
    auto onGround = [&](Vector3 viewport) {
        const engine::Ray ray = cam->ViewportPointToRay(viewport);
        // Follows the ray until its height is 0. From 17.21 above the ground, looking 35 degrees
        // down, that is 17.21 / 0.574, about 30 units along.
        return ray.GetPoint(-ray.origin.y / ray.direction.y);
    };
    const Vector2 pushes[] = {{3000, 0}, {-3000, 0}, {0, 3000}, {0, -3000}, {3000, 3000}, {-3000, -3000}};
    struct Zoom {
        const char* what;
        float pinchFrom, pinchTo; // finger distances of a pinch before the pans; equal for none
    };
    for (const Zoom zoom :
         {Zoom{"closest", 100, 1500}, Zoom{"as the battle starts", 0, 0}, Zoom{"widest", 1500, 20}}) {
        SCOPED_TRACE(zoom.what);
        // Undoes the previous zoom. The closest pinch then spreads by 1400 px, a change of 42, and
        // the widest closes by 1480 px, a change of about 44, so both run into the camera's
        // limits.
        cam->SetOrthographicSize(11);
        if (zoom.pinchFrom != zoom.pinchTo) {
            engine::Input::FeedTouchDown(0, {540 - zoom.pinchFrom / 2, 960});
            engine::Input::FeedTouchDown(1, {540 + zoom.pinchFrom / 2, 960});
            Frames(1);
            for (int i = 1; i <= 20; ++i) {
                const float d = zoom.pinchFrom + (zoom.pinchTo - zoom.pinchFrom) * static_cast<float>(i) / 20;
                engine::Input::FeedTouchMove(0, {540 - d / 2, 960});
                engine::Input::FeedTouchMove(1, {540 + d / 2, 960});
                Frames(1);
            }
            engine::Input::FeedTouchUp(0, {540, 960});
            engine::Input::FeedTouchUp(1, {540, 960});
            Frames(2);
        }
        // True for the widest case alone. Without this check the ground limits below could be met
        // simply by not letting the player zoom out.
        if (zoom.pinchTo < zoom.pinchFrom) {
            EXPECT_GT(cam->orthographicSize(), 14)
                << "the widest view still shows much more than at the start";
        }
        for (const Vector2 push : pushes) {
            SCOPED_TRACE("push " + std::to_string(push.x) + "," + std::to_string(push.y));
            engine::Input::FeedTouchDown(0, {540, 960});
            Frames(1);
            for (int i = 1; i <= 10; ++i) {
                engine::Input::FeedTouchMove(0, Vector2(540, 960) + push * (static_cast<float>(i) / 10));
                Frames(1);
            }
            // Viewport corners run from 0 to 1 and are not pixels. All four are needed, since a
            // diagonal push can bring two edges of the view close to the border at once.
            for (const Vector3 corner :
                 {Vector3{0, 0, 0}, Vector3{1, 0, 0}, Vector3{0, 1, 0}, Vector3{1, 1, 0}}) {
                const Vector3 ground = onGround(corner);
                EXPECT_GE(ground.x, centre.x - size.x / 2 - 1e-3f)
                    << "viewport " << corner.x << "," << corner.y;
                EXPECT_LE(ground.x, centre.x + size.x / 2 + 1e-3f)
                    << "viewport " << corner.x << "," << corner.y;
                EXPECT_GE(ground.z, centre.z - size.y / 2 - 1e-3f)
                    << "viewport " << corner.x << "," << corner.y;
                EXPECT_LE(ground.z, centre.z + size.y / 2 + 1e-3f)
                    << "viewport " << corner.x << "," << corner.y;
            }
            engine::Input::FeedTouchUp(0, Vector2(540, 960) + push);
            Frames(2);
        }
    }
}

} // namespace
} // namespace battle_test
