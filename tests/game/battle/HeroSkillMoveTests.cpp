// The point chooser of the spot skills, driven by pointer input as the front end feeds it: the battle
// pauses while it is open, the marker stays inside the skill area, a choice over the cancel area casts
// nothing and costs nothing, and the speed the battle had comes back.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/template/Instantiate.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiComponents.h"
#include "game/battle/HeroSkillFixture.h"
#include "game/battle/MoveSkill.h"
#include "game/battle/MoveSkillCancel.h"
#include "game/battle/units/MoonGod.h"

using namespace heroskill_test;
using engine::Vector2;
using engine::Vector3;

namespace {

// Builds by hand the smallest scene the chooser runs in: a top-down camera, a canvas, the
// full-screen overlay carrying MoveSkill and a cancel band inside it. The tests speak in ground
// points, which ScreenOf turns into pixels, and play gestures with Press, MoveTo and Release, each
// of which steps one frame so the chooser sees the input.
class MoveSkillTest : public HeroSkillTest {
protected:
    void SetUp() override {
        HeroSkillTest::SetUp();
        engine::Screen::SetResolution(1080, 1920);
        engine::Input::Reset();
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();

        // The battle camera looks straight down, screen up along +z.
        engine::GameObject* camGo = engine::GameObject::Create("Main Camera");
        camGo->SetTag(engine::Camera::kMainCameraTag);
        camGo->transform()->SetPosition(Vector3(0, 50, -20));
        camGo->transform()->SetEulerAngles(Vector3(90, 0, 0));
        cam = camGo->AddComponent<engine::Camera>();
        // The orthographic size is half the view height, so 60 ground units span the 1920 pixels,
        // which is 32 pixels per unit. The camera stands at z -20, so ground (0, 0, -20) is the
        // screen centre (540, 960) and (1, 0, -15) is (572, 1120).
        cam->SetOrthographic(true);
        cam->SetOrthographicSize(30);

        engine::GameObject* canvasGo = engine::GameObject::Create("Canvas");
        canvasGo->AddComponent<engine::Canvas>();
        canvasGo->AddComponent<engine::CanvasScaler>();
        canvasGo->AddComponent<engine::GraphicRaycaster>();

        engine::GameObject* overlay = engine::GameObject::Create("MoveSkill");
        overlay->transform()->SetParent(canvasGo->transform(), false);
        auto* rt = engine::RectTransform::Of(overlay);
        // Anchors at opposite corners with a zero size delta stretch the overlay over the whole
        // canvas.
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({1, 1});
        rt->SetSizeDelta({0, 0});
        overlay->AddComponent<engine::Image>()->SetColor(engine::Color(0, 0, 0, 0.2f));

        // The cancel area: a band along the bottom of the screen.
        engine::GameObject* cancelGo = engine::GameObject::Create("Cancel");
        cancelGo->transform()->SetParent(overlay->transform(), false);
        auto* crt = engine::RectTransform::Of(cancelGo);
        // Anchor and pivot both sit at the bottom centre, so the band grows upwards from the
        // screen edge: 600 wide, 200 high.
        crt->SetAnchorMin({0.5f, 0});
        crt->SetAnchorMax({0.5f, 0});
        crt->SetPivot({0.5f, 0});
        crt->SetSizeDelta({600, 200});
        crt->SetAnchoredPosition({0, 0});
        cancelGo->AddComponent<engine::Image>();
        auto* cancel = cancelGo->AddComponent<MoveSkillCancel>();

        chooser = overlay->AddComponent<MoveSkill>();
        // Bound before the first frame is stepped. That frame also lets the chooser hide itself,
        // which the tests take as their starting state.
        chooser->moveSkillCancel = cancel;
        Frames(1);
    }
    void TearDown() override {
        // Input, screen and time scale are static engine state that outlives a test. Several tests
        // end at speed 1.7, which would carry over into the next one without this.
        engine::Input::Reset();
        engine::Screen::Reset();
        engine::Time::SetTimeScale(1);
        HeroSkillTest::TearDown();
    }

    Vector2 ScreenOf(Vector3 ground) const {
        const Vector3 s = cam->WorldToScreenPoint(ground);
        return Vector2(s.x, s.y);
    }
    // The middle of the 600 by 200 band that SetUp places at the bottom edge.
    static Vector2 CancelPoint() { return Vector2(540, 100); }

    void Press(Vector2 at) {
        // The position goes in before the button, so the press is seen at the new point and not at
        // the previous one.
        engine::Input::FeedMousePosition(at);
        engine::Input::FeedMouseButton(0, true);
        Frames(1);
    }
    void MoveTo(Vector2 at) {
        engine::Input::FeedMousePosition(at);
        Frames(1);
    }
    void Release() {
        engine::Input::FeedMouseButton(0, false);
        Frames(1);
    }

    // The points travel from ground to pixel and back to ground, so they are compared with a small
    // tolerance instead of exactly.
    static void ExpectNear(Vector3 a, Vector3 b) {
        EXPECT_NEAR(a.x, b.x, 1e-3f);
        EXPECT_NEAR(a.y, b.y, 1e-3f);
        EXPECT_NEAR(a.z, b.z, 1e-3f);
    }

    engine::Camera* cam = nullptr;
    MoveSkill* chooser = nullptr;
};

TEST_F(MoveSkillTest, StartsHiddenAndPausesTheBattleWhileOpen) {
    EXPECT_FALSE(chooser->gameObject()->activeSelf());
    ASSERT_TRUE(chooser->rangeDrawer);
    EXPECT_FALSE(chooser->rangeDrawer->activeSelf());

    // Any speed other than 1 serves here: it tells a restored speed from a plain reset to normal.
    engine::Time::SetTimeScale(1.7f);
    chooser->Show([](Vector3) {});
    EXPECT_TRUE(chooser->gameObject()->activeSelf());
    EXPECT_TRUE(chooser->rangeDrawer->activeSelf());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);
    // The marker has its starting place before any pointer input arrives.
    ExpectNear(chooser->rangeDrawer->transform()->position(), Vector3(0, 0.1f, -20));
    const float before = engine::Time::time();
    // Frames still run at time scale 0, but game time must not advance.
    Frames(30);
    EXPECT_FLOAT_EQ(engine::Time::time(), before);

    // Asked again while open (another hero tapped), the chooser keeps the speed to come back to.
    chooser->Show([](Vector3) {});
    Press(ScreenOf(Vector3(0, 0, -20)));
    Release();
    EXPECT_FALSE(chooser->IsShowing());
    // Had the second Show stored the scale in force at that moment, this would read 0 and the
    // battle would stay frozen.
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.7f);
}

TEST_F(MoveSkillTest, TheMarkerFollowsThePointerInsideTheSkillAreaAndTheReleaseCastsThere) {
    struct Case {
        Vector3 pointer;
        Vector3 marker;
    };
    // The marker is clamped to x -2..2 and z -35..-12, each axis on its own, and floats at y 0.1.
    // Pointer (10, 0, -5) breaks both upper limits and gives (2, 0.1, -12), while (-1.5, 0, -50)
    // keeps its x and only z is cut to -35.
    const Case cases[] = {
        {{1, 0, -15}, {1, 0.1f, -15}},    {{10, 0, -5}, {2, 0.1f, -12}},
        {{-10, 0, -40}, {-2, 0.1f, -35}}, {{-1.5f, 0, -50}, {-1.5f, 0.1f, -35}},
        {{8, 0, -20}, {2, 0.1f, -20}},
    };
    std::optional<Vector3> chosen;
    chooser->Show([&](Vector3 p) { chosen = p; });
    Press(ScreenOf(Vector3(0, 0, -20)));
    for (const Case& c : cases) {
        MoveTo(ScreenOf(c.pointer));
        ExpectNear(chooser->rangeDrawer->transform()->position(), c.marker);
    }
    EXPECT_FALSE(chosen);
    Release();
    ASSERT_TRUE(chosen);
    // The callback gets the clamped marker, not the pointer: the last case points at x 8 and the
    // cast lands at x 2.
    ExpectNear(*chosen, Vector3(2, 0.1f, -20));
    EXPECT_FALSE(chooser->gameObject()->activeSelf());
    EXPECT_FALSE(chooser->rangeDrawer->activeSelf());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(MoveSkillTest, ReleasingOverTheCancelAreaCastsNothingAndLeavingItResumesTheDrag) {
    int calls = 0;
    Vector3 chosen{};
    // Into the cancel area and released there: closed, nothing cast, speed back.
    engine::Time::SetTimeScale(1.7f);
    chooser->Show([&](Vector3 p) {
        ++calls;
        chosen = p;
    });
    Press(ScreenOf(Vector3(0, 0, -15)));
    MoveTo(CancelPoint());
    // The button is still held here. Over the cancel area the chooser swaps its two flags, so the
    // release that follows finds no active drag to cast from.
    EXPECT_TRUE(chooser->isCancel);
    EXPECT_FALSE(chooser->isTouchDown);
    Release();
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(chooser->IsShowing());
    // The flag has to drop on closing, or the next opening would begin as already cancelled.
    EXPECT_FALSE(chooser->isCancel);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.7f);

    // Into the cancel area and out again while held: the drag goes on and the release casts.
    chooser->Show([&](Vector3 p) {
        ++calls;
        chosen = p;
    });
    Press(ScreenOf(Vector3(0, 0, -15)));
    MoveTo(CancelPoint());
    MoveTo(ScreenOf(Vector3(1, 0, -25)));
    EXPECT_FALSE(chooser->isCancel);
    EXPECT_TRUE(chooser->isTouchDown);
    Release();
    // One call in total, so the first gesture added nothing and the second cast once.
    EXPECT_EQ(calls, 1);
    ExpectNear(chosen, Vector3(1, 0.1f, -25));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.7f);
}

TEST_F(MoveSkillTest, TheBackActionClosesTheChooserWithoutACastEvenMidDrag) {
    // The result tells the caller whether there was anything to close.
    EXPECT_FALSE(chooser->Cancel()) << "nothing open";
    int calls = 0;
    engine::Time::SetTimeScale(1.7f);
    chooser->Show([&](Vector3) { ++calls; });
    Press(ScreenOf(Vector3(0, 0, -15)));
    EXPECT_TRUE(chooser->Cancel());
    EXPECT_FALSE(chooser->IsShowing());
    EXPECT_FALSE(chooser->rangeDrawer->activeSelf());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.7f);
    // The button was still down when the chooser closed. Its release arrives afterwards and must
    // not reach the old callback.
    Release();
    EXPECT_EQ(calls, 0);
}

TEST_F(MoveSkillTest, AHeroCastThroughTheChooserSpendsOnlyOnAChoice) {
    BindSkills({SkillRow(30003, 25, 1)});
    std::vector<std::string> shown;
    // Records the effect names and hands back no effect object, so the cast has to cope with null.
    // The hook refers to a local of this test and must not be called once the test has returned.
    UnitHooks::showEffect = [&](const std::string& name, Vector3, engine::Transform*, float) {
        shown.push_back(name);
        return static_cast<engine::Behaviour*>(nullptr);
    };
    RecordingAnim* anim = nullptr;
    auto* moon = Hero<MoonGod>({.id = 30003, .atkRange = 10}, &anim);
    Place(moon);
    mp = 40;

    moon->CheckReleaseSkill(0);
    EXPECT_TRUE(chooser->IsShowing());
    // The press begins on the cancel area itself, so no drag ever started outside it.
    Press(CancelPoint());
    Release();
    EXPECT_FALSE(chooser->IsShowing());
    EXPECT_FLOAT_EQ(mp, 40);
    EXPECT_TRUE(moon->Bar()->IsFull());
    EXPECT_TRUE(shown.empty());

    moon->CheckReleaseSkill(0);
    Press(ScreenOf(Vector3(0, 0, -18)));
    Release();
    // Only the chosen point pays: 40 - 25 leaves 15, and the bar drops from full to 0.
    EXPECT_FLOAT_EQ(mp, 15);
    EXPECT_FLOAT_EQ(moon->Bar()->currentHp, 0);
    EXPECT_EQ(shown, std::vector<std::string>{"MoonGodSkill"});
    EXPECT_EQ(anim->requests.back(), "ReleaseSkill0");
}

// The shipped chooser: its cancel area is bound and a release over it casts nothing.
TEST_F(MoveSkillTest, TheShippedChooserCancelsOverItsCancelArea) {
    // Removes the canvas with the hand-built chooser under it, so that Current() below can only
    // mean the shipped one.
    engine::Destroy(chooser->gameObject()->transform()->parent()->gameObject());
    Frames(1);
    engine::GameObject* root = engine::Instantiate("Prefabs/UI/MoveSkill");
    ASSERT_NE(root, nullptr);
    // The flag includes inactive objects, which matters because the chooser keeps itself hidden
    // until it is shown.
    MoveSkill* shipped = root->GetComponentInChildren<MoveSkill>(true);
    ASSERT_NE(shipped, nullptr);
    ASSERT_TRUE(shipped->moveSkillCancel);
    Frames(1);
    EXPECT_EQ(MoveSkill::Current(), shipped);
    EXPECT_FALSE(shipped->IsShowing());
    EXPECT_FALSE(shipped->gameObject()->activeSelf());

    int calls = 0;
    shipped->Show([&](Vector3) { ++calls; });
    Frames(1);
    auto* cancelRect = shipped->moveSkillCancel->gameObject()->GetComponent<engine::RectTransform>();
    // Measured from the prefab's own rectangle, so the test keeps working when the area is moved
    // or resized there.
    const Vector2 cancelAt = engine::RectTransformUtility::ScreenCenter(cancelRect);
    Press(ScreenOf(Vector3(0, 0, -20)));
    MoveTo(cancelAt);
    Release();
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(shipped->IsShowing());

    shipped->Show([&](Vector3) { ++calls; });
    Press(ScreenOf(Vector3(0, 0, -20)));
    Release();
    // The same kind of callback does fire for an ordinary release, so the zero above comes from
    // cancelling and not from a chooser that ignores input.
    EXPECT_EQ(calls, 1);
}

// While aiming, the chooser's cancel area leaves the wall and mana bars of the HUD in sight.
TEST_F(MoveSkillTest, TheShippedCancelAreaCoversNeitherTheWallNorTheManaBar) {
    engine::GameObject* chooserRoot = engine::Instantiate("Prefabs/UI/MoveSkill");
    engine::GameObject* hud = engine::Instantiate("Prefabs/UI/BattleCanvas");
    ASSERT_TRUE(chooserRoot && hud);
    Frames(1);
    MoveSkillCancel* area = chooserRoot->GetComponentInChildren<MoveSkillCancel>(true);
    ASSERT_NE(area, nullptr);
    engine::GameObject* cancel = area->gameObject();
    // The four corners as a box in canvas units.
    auto box = [](engine::GameObject* go) {
        // Corners run clockwise from the bottom left, so 0 and 2 are opposite ends and give the
        // position and the size.
        const auto corners = engine::RectTransform::Of(go)->GetWorldCorners();
        engine::Rect r{corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
        return r;
    };
    const engine::Rect c = box(cancel);
    // A box without area could pass the separation check below while covering nothing.
    EXPECT_GT(c.width * c.height, 0);
    for (const char* bar : {"Bottom/WallHP", "Bottom/Mp"}) {
        engine::Transform* t = hud->transform()->Find(bar);
        ASSERT_NE(t, nullptr) << bar;
        engine::GameObject* go = t->gameObject();
        const engine::Rect b = box(go);
        // Two boxes are apart when one ends before the other begins on at least one axis. Touching
        // edges count as apart: a band ending at y 200 and a bar starting at 200 pass.
        const bool apart =
            c.xMax() <= b.xMin() || b.xMax() <= c.xMin() || c.yMax() <= b.yMin() || b.yMax() <= c.yMin();
        EXPECT_TRUE(apart) << bar << " at y " << b.yMin() << ".." << b.yMax() << ", cancel at y " << c.yMin()
                           << ".." << c.yMax();
    }
}

} // namespace
