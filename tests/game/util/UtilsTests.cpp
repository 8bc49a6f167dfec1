/*
 * Exercises the Utils helpers: text formatting, dates, curves, picking a ground point from the
 * screen, delayed calls, animator state queries and screen matching. Plain functions are tested
 * with TEST and tables of cases. Those that need cameras, game objects or a running clock use
 * UtilsWorldTest, which owns a world that the tests step by hand. Screen size and time scale are
 * global, so the fixture puts them back after each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/util/ScopedTimeZone.h"
#include "game/util/Utils.h"
#include "support/LogCapture.h"

namespace {

// A minimal vector with the operations the curve helpers need.
struct V2 {
    float x = 0, y = 0;
    // Only point * weight exists, in that order, so the curve templates have to write their
    // products this way round to compile with V2.
    V2 operator*(float k) const { return {x * k, y * k}; }
    V2 operator+(const V2& o) const { return {x + o.x, y + o.y}; }
};

// The tolerance holds for each axis by itself, so the distance between the points may be up to
// about 1.7 times tol.
void ExpectNear(engine::Vector3 a, engine::Vector3 b, float tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// A behaviour that only owns routines.
class Runner : public engine::Behaviour {};

// A world with the battle's view: orthographic, tilted 35 degrees down, behind and above the field.
class UtilsWorldTest : public ::testing::Test {
protected:
    // Runs even when a test stops at a failed ASSERT, so a changed resolution or a paused clock
    // does not reach the next test. The world is a member and still exists here.
    void TearDown() override {
        engine::Screen::Reset();
        engine::Time::SetTimeScale(1);
    }
    // The position is set in world units and pitch tilts the view about the X axis in degrees. The
    // caller gets a plain pointer and does not own the camera.
    engine::Camera* MakeCamera(bool orthographic, engine::Vector3 position, float pitch) {
        engine::GameObject* go = engine::GameObject::Create("Main Camera");
        go->transform()->SetPosition(position);
        go->transform()->SetRotation(engine::Quaternion::Euler(pitch, 0, 0));
        auto* cam = go->AddComponent<engine::Camera>();
        cam->SetOrthographic(orthographic);
        cam->SetOrthographicSize(9.6f);
        return cam;
    }
    // The middle of this view meets the ground almost at the origin: z = -20 + 14 / tan(35°),
    // about -0.006.
    engine::Camera* BattleCamera() { return MakeCamera(true, {0, 14, -20}, 35); }

    engine::World world;
};

} // namespace

TEST(Utils, FormatByTypeShowsEachKind) {
    struct Case {
        float value;
        ValueFormatType type;
        const char* expected;
    };
    // The negative kinds negate the value rather than put a minus in front, so -0.5 becomes "0.5"
    // and zero stays without a sign. Percentages are scaled by 100 before the digits are limited.
    const Case cases[] = {
        {0.25f, ValueFormatType::Percentage, "25%"},
        {1.5f, ValueFormatType::NegativeSecond, "-1.5s"},
        {3.0f, ValueFormatType::None, "3"},
        {2.5f, ValueFormatType::Second, "2.5s"},
        {0.1f, ValueFormatType::NegativePercentage, "-10%"},
        {-0.5f, ValueFormatType::NegativeNone, "0.5"},
        {0.15f, ValueFormatType::Percentage, "15%"},     // float noise stays below 7 digits
        {0.0636f, ValueFormatType::Percentage, "6.36%"}, // not the float product's "6.360001%"
        {0.0654f, ValueFormatType::NegativePercentage, "-6.54%"},
        {1.0f / 3.0f, ValueFormatType::None, "0.3333333"}, // at most 7 significant digits
        {1234567.8f, ValueFormatType::None, "1234568"},
        {12345678.0f, ValueFormatType::None, "1.234568E+07"}, // too many digits: scientific
        {0.0001f, ValueFormatType::Second, "0.0001s"},
        {0.00001f, ValueFormatType::None, "1E-05"},
        {0.0f, ValueFormatType::NegativePercentage, "0%"}, // never "-0%"
        {0.0f, ValueFormatType::NegativeSecond, "0s"},
        {2.0f, static_cast<ValueFormatType>(42), "2"}, // a kind a table got wrong shows the plain value
    };
    // The trace adds the expected text of the row to a failure message.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(Utils::FormatByType(c.value, c.type), c.expected);
    }
}

TEST(Utils, FormatGeneralNamesTheSpecialValues) {
    EXPECT_EQ(Utils::FormatGeneral(std::nan("")), "NaN");
    EXPECT_EQ(Utils::FormatGeneral(std::numeric_limits<double>::infinity()), "Infinity");
    EXPECT_EQ(Utils::FormatGeneral(-std::numeric_limits<double>::infinity()), "-Infinity");
    EXPECT_EQ(Utils::FormatGeneral(-1e-30, 7), "-1E-30");
    // 15 digits hide the binary error of 0.1; 17 digits would show 0.10000000000000001.
    EXPECT_EQ(Utils::FormatGeneral(0.1, 15), "0.1");
}

TEST(Utils, FormatNumberWithCommaGroupsThousands) {
    struct Case {
        int64_t num;
        const char* expected;
    };
    // The sign must not count as a digit, or -999 would turn into "-,999". The smallest int64 is
    // here because its magnitude does not fit in int64, so the helper cannot simply negate it.
    const Case cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {1234567, "1,234,567"},
        {-1234567, "-1,234,567"},
        {-999, "-999"},
        {std::numeric_limits<int64_t>::max(), "9,223,372,036,854,775,807"},
        {std::numeric_limits<int64_t>::min(), "-9,223,372,036,854,775,808"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utils::FormatNumberWithComma(c.num), c.expected);
}

TEST(Utils, Unix2TimeGivesTheLocalDate) {
    {
        ScopedTimeZone tz(ScopedTimeZone::UTC);
        EXPECT_EQ(Utils::Unix2Time(0), "1970-01-01");
        EXPECT_EQ(Utils::Unix2Time(86399), "1970-01-01");
        EXPECT_EQ(Utils::Unix2Time(1672444800), "2022-12-31");
    }
    {
        ScopedTimeZone tz(ScopedTimeZone::PLUS8);
        EXPECT_EQ(Utils::Unix2Time(57599), "1970-01-01"); // 23:59:59 local
        // 57600 + 8 * 3600 = 86400, the first second of the next local day.
        EXPECT_EQ(Utils::Unix2Time(57600), "1970-01-02");
    }
    {
        // 2021-07-01 04:30 UTC is 00:30 daylight time: the offset of that day counts, not the one of 1970.
        ScopedTimeZone tz(ScopedTimeZone::EASTERN);
        // With the standard offset of -5 hours this would be 23:30 on June 30, a day too early.
        EXPECT_EQ(Utils::Unix2Time(1625113800), "2021-07-01");
    }
}

TEST(Utils, TimeStampsFollowTheClock) {
    double millis = Utils::GetTimeStampMillisecond();
    // The text has to start with a number, since stoll throws otherwise and the test fails.
    int64_t seconds = std::stoll(Utils::GetTimeStamp());
    EXPECT_NEAR(static_cast<double>(seconds), millis / 1000.0, 2.0);
    EXPECT_GT(seconds, 1600000000); // after 2020: really the Unix clock, not some other epoch
}

// Despite the name, the curve is quadratic, with three points weighted (1-t)^2, 2t(1-t) and t^2.
// At t = 0 only p0 is left.
TEST(Utils, CurvePointsFollowTheQuadraticFormula) {
    V2 p0{0, 0}, p1{1, 2}, p2{2, 0};
    V2 mid = Utils::CalculateCubicBezierPoint(0.5f, p0, p1, p2);
    EXPECT_FLOAT_EQ(mid.x, 1.0f); // 0.25*0 + 0.5*1 + 0.25*2
    EXPECT_FLOAT_EQ(mid.y, 1.0f); // 0.5*2
    V2 start = Utils::CalculateCubicBezierPoint(0.0f, p0, p1, p2);
    EXPECT_FLOAT_EQ(start.x, 0.0f);
}

TEST(Utils, BezierListLeavesOutTheStartAndEndsAtTheEnd) {
    V2 start{0, 0}, control{2, 4}, end{4, 0};
    auto points = Utils::GetBeizerList(start, control, end, 4);
    // An ASSERT, because back() and front() on an empty vector are undefined.
    ASSERT_EQ(points.size(), 4u);
    // The count is the number of steps, so t runs 1/4, 2/4, 3/4, 1 and the last point is the end
    // itself.
    EXPECT_FLOAT_EQ(points.back().x, end.x);
    EXPECT_FLOAT_EQ(points.back().y, end.y);
    EXPECT_FLOAT_EQ(points.front().x, 1.0f); // t = 1/4: 2*(3/4)*(1/4)*2 + (1/16)*4
    EXPECT_FLOAT_EQ(points.front().y, 1.5f); // 2*(3/4)*(1/4)*4
    // A zero or negative count gives an empty list; no division by the count may take place.
    EXPECT_TRUE(Utils::GetBeizerList(start, control, end, 0).empty());
    EXPECT_TRUE(Utils::GetBeizerList(start, control, end, -3).empty());
}

TEST_F(UtilsWorldTest, GetPointBringsAProjectedGroundPointBack) {
    // The small window too: the formula's aspect must come from the screen, not the reference size.
    for (auto [width, height] : {std::pair{1080, 1920}, std::pair{540, 960}, std::pair{900, 1000}}) {
        // 540x960 has the same 0.5625 aspect as 1080x1920 at half the pixels, while 900x1000
        // changes the aspect to 0.9, so a fixed size or a fixed aspect would fail in one of the
        // rounds.
        engine::Screen::SetResolution(width, height);
        engine::Camera* cam = BattleCamera();
        for (engine::Vector3 p :
             {engine::Vector3{0, 0, 0}, engine::Vector3{3.5f, 0, 2}, engine::Vector3{-4, 0, -6},
              engine::Vector3{5, 1.5f, 9}, engine::Vector3{-2, -1, 4}}) {
            SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + " y=" + std::to_string(p.y));
            engine::Vector3 screen = cam->WorldToScreenPoint(p);
            // Start values far from all the sample points, so a call that returns true without
            // writing pos is caught.
            engine::Vector3 pos{99, 99, 99};
            // The round trip needs the height of the original point: one screen point matches a
            // whole line in the world, and p.y picks the place on it.
            EXPECT_TRUE(Utils::GetPoint(*cam, screen, p.y, pos));
            ExpectNear(pos, p, 2e-3f);
        }
        world.DestroyImmediate(cam->gameObject());
    }
}

TEST_F(UtilsWorldTest, GetPointOfAPerspectiveViewFollowsTheRay) {
    engine::Camera* cam = MakeCamera(false, {0, 10, -12}, 40);
    engine::Vector3 ground{2, 0, 3};
    engine::Vector3 pos;
    EXPECT_TRUE(Utils::GetPoint(*cam, cam->WorldToScreenPoint(ground), 0, pos));
    ExpectNear(pos, ground, 2e-3f);
    // Looking level, the top of the screen is sky: the ray meets the ground only behind the camera.
    engine::Camera* level = MakeCamera(false, {0, 10, -12}, 0);
    engine::Vector3 untouched{7, 7, 7};
    pos = untouched;
    // A miss is reported by the return value and pos keeps what it held, so callers must check the
    // result before using it.
    EXPECT_FALSE(Utils::GetPoint(*level, {540, 1900, 0}, 0, pos));
    EXPECT_EQ(pos, untouched);
}

TEST_F(UtilsWorldTest, GetPointRefusesAViewParallelToTheGround) {
    // With no pitch the forward direction has no Y part, so moving along it never changes the
    // height from 5 to the asked 0.
    engine::Camera* cam = MakeCamera(true, {0, 5, -10}, 0);
    engine::Vector3 pos;
    // Caught by hand rather than with EXPECT_THROW so that the message can be compared too; it has
    // to match byte for byte.
    try {
        Utils::GetPoint(*cam, {540, 960, 0}, 0, pos);
        ADD_FAILURE() << "no error for a level camera";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "相机的forward的Y轴不能为0,此时会和世界平行!");
    }
    // Already at the asked height: the point needs no move, so a level view is fine.
    EXPECT_TRUE(Utils::GetPoint(*cam, {540, 960, 0}, 5, pos));
    // The middle of the screen maps to the camera's own position, which is already at height 5.
    ExpectNear(pos, {0, 5, -10}, 1e-4f);
}

TEST_F(UtilsWorldTest, FuncDelayRunWaitsGameTimeOnItsOwner) {
    engine::GameObject* go = engine::GameObject::Create("runner");
    auto* runner = go->AddComponent<Runner>();
    int runs = 0;
    // The lambda holds a reference to the local runs, while the world outlives the test body, so
    // the routine has to finish or be cancelled before the test ends.
    runner->StartCoroutine(Utils::FuncDelayRun([&] { ++runs; }, 1.0f));
    world.RunFor(0.9);
    EXPECT_EQ(runs, 0);
    engine::Time::SetTimeScale(0); // paused: real time passes, game time does not
    for (int i = 0; i < 120; ++i)
        world.Step(engine::World::kFixedStep);
    EXPECT_EQ(runs, 0);
    engine::Time::SetTimeScale(1);
    // 0.9 + 0.2 passes the 1.0 second mark only if the paused steps added nothing and the first
    // 0.9 were kept.
    world.RunFor(0.2);
    EXPECT_EQ(runs, 1);
    world.RunFor(2);
    EXPECT_EQ(runs, 1) << "runs once";

    // Destroying the owner cancels the task.
    runner->StartCoroutine(Utils::FuncDelayRun([&] { ++runs; }, 0.5f));
    world.Destroy(go);
    // Runs well past the 0.5 second delay, so a task that survived its owner would raise the count
    // to 2.
    world.RunFor(1);
    EXPECT_EQ(runs, 1);
}

TEST_F(UtilsWorldTest, IsNamesAndIsTagsMatchAnyOfTheList) {
    engine::GameObject* go = engine::GameObject::Create("unit");
    auto* anim = go->AddComponent<engine::Animator>();
    anim->controller = "Animators/Sample";
    engine::AnimatorStateInfo idle = anim->GetCurrentAnimatorStateInfo(0);
    ASSERT_TRUE(idle.valid);
    // A state answers to its short name and to its full path with the layer in front. The whole
    // name has to match: "AttackIdle" does not count as "Idle". An empty list matches nothing.
    EXPECT_TRUE(Utils::IsNames(idle, {"Run", "Idle"}));
    EXPECT_TRUE(Utils::IsNames(idle, {"Base Layer.Idle"}));
    EXPECT_FALSE(Utils::IsNames(idle, {"Run", "Attack", "AttackIdle"}));
    EXPECT_FALSE(Utils::IsNames(idle, {}));
    EXPECT_TRUE(Utils::IsTags(idle, {"Rigid", "Idle"}));
    EXPECT_FALSE(Utils::IsTags(idle, {"Rigid"}));
    EXPECT_FALSE(Utils::IsTags(idle, {}));

    anim->SetInteger("State", 2);
    world.RunFor(0.5);
    // The state info is a snapshot, so it is fetched again after the animator has moved on; idle
    // still describes the old state.
    engine::AnimatorStateInfo run = anim->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(Utils::IsNames(run, {"Idle", "Run"}));
    EXPECT_FALSE(Utils::IsNames(run, {"Idle"}));
    EXPECT_FALSE(Utils::IsTags(run, {"Idle", "Rigid"})) << "Run has no tag";

    anim->SetInteger("RigidEnum", 2); // keeps it asleep
    anim->Play("Base Layer.Rigid.Sleep");
    // The world is stepped once after Play before the state is read.
    world.Step(engine::World::kFixedStep);
    engine::AnimatorStateInfo sleep = anim->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(Utils::IsTags(sleep, {"Idle", "Rigid"}));
    EXPECT_TRUE(Utils::IsNames(sleep, {"Base Layer.Rigid.Sleep"}));

    // A layer that plays nothing matches nothing, not even an empty name.
    engine::AnimatorStateInfo none;
    EXPECT_FALSE(Utils::IsNames(none, {"", "Idle"}));
    EXPECT_FALSE(Utils::IsTags(none, {""}));
}

TEST_F(UtilsWorldTest, GetOrAddComponentAddsOnlyWhenMissing) {
    engine::GameObject* go = engine::GameObject::Create("unit");
    auto* added = Utils::GetOrAddComponent<engine::SpriteRenderer>(go);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(Utils::GetOrAddComponent<engine::SpriteRenderer>(go), added);
    // The same pointer alone would not rule out a second renderer on the object, so the components
    // are counted too.
    EXPECT_EQ(go->GetComponents<engine::SpriteRenderer>().size(), 1u);
    // A null object gives null back instead of an error.
    EXPECT_EQ(Utils::GetOrAddComponent<engine::SpriteRenderer>(nullptr), nullptr);
}

TEST_F(UtilsWorldTest, ScreenMatchSwitchesAtSevenTenths) {
    struct Case {
        int width, height;
        float match;
    };
    // 699 and 700 over 1000 stand on either side of the limit, and 0.7 itself belongs to matching
    // height. As a float 700/1000 is slightly below the double 0.7, so the limit has to be
    // compared as a float.
    const Case cases[] = {{1080, 1920, 0}, {699, 1000, 0}, {700, 1000, 1}, {1536, 2048, 1}, {1920, 1080, 1}};
    for (const Case& c : cases) {
        engine::Screen::SetResolution(c.width, c.height);
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // Without arguments the helpers use the current screen size, so each row sets the
        // resolution first.
        EXPECT_FLOAT_EQ(Utils::GetAspectRatio(), static_cast<float>(c.width) / c.height);
        EXPECT_FLOAT_EQ(Utils::GetMatchWidthOrHeight(), c.match);
    }
}

// These overloads take the size as arguments and need no screen or world. A height of 0 gives 0
// rather than a division by zero.
TEST(Utils, MatchWidthOrHeightSwitchesAtSevenTenths) {
    EXPECT_FLOAT_EQ(Utils::GetAspectRatio(1080, 1920), 0.5625f);
    EXPECT_FLOAT_EQ(Utils::GetMatchWidthOrHeight(1080, 1920), 0.0f); // tall phone: match width
    EXPECT_FLOAT_EQ(Utils::GetMatchWidthOrHeight(1536, 2048), 1.0f); // tablet at 0.75: match height
    EXPECT_FLOAT_EQ(Utils::GetMatchWidthOrHeight(700, 1000), 1.0f);  // exactly 0.7
    EXPECT_FLOAT_EQ(Utils::GetAspectRatio(100, 0), 0.0f);            // no screen yet
}

TEST(Utils, LogWritesEveryItemFollowedByASpace) {
    // The capture has to exist before the call it records. The items are joined into one text,
    // with the bool written as "True" and a space kept after the last item.
    LogCapture capture;
    Utils::Log("wave", 3, 1.5f, true, std::string("end"));
    EXPECT_TRUE(capture.Contains("wave 3 1.5 True end "));
}
