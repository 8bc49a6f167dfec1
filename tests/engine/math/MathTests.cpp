/*
 * Checks the engine's scalar, vector, rectangle, colour, matrix, box and plane maths against
 * results worked out by hand or reached by a second route. The tests are independent of one
 * another and share only a comparison helper. Between them they pin down conventions that are easy
 * to get backwards: the sign of an angle, which rectangle edges count as inside, the order in
 * which a transform is applied and the depth range after projection.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/ColorUtility.h"
#include "engine/math/Mathf.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Plane.h"
#include "engine/math/Rect.h"

using namespace engine;

namespace {

// Compares axis by axis, so a failure names the component that is off. The tolerance is absolute,
// so points with large coordinates may need a wider one.
void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

} // namespace

TEST(MathfTest, ScalarHelpersAtTheirEdges) {
    EXPECT_EQ(Mathf::InverseLerp(2, 2, 5), 0.0f) << "an empty range must not divide by zero";
    EXPECT_EQ(Mathf::InverseLerp(10, 20, 25), 1.0f);
    // A reversed range works too: (12.5 - 20) / (10 - 20) = 0.75.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(20, 10, 12.5f), 0.75f);
    EXPECT_EQ(Mathf::Lerp(0, 10, 2), 10.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(0, 10, 2), 20.0f);
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.5f), -1.0f);
    EXPECT_EQ(Mathf::MoveTowards(0, 10, 3), 3.0f);
    EXPECT_EQ(Mathf::MoveTowards(9, 10, 3), 10.0f) << "never overshoots";
    EXPECT_EQ(Mathf::MoveTowards(0, -10, 3), -3.0f);
    // Halves go to the even neighbour, so 2.5 gives 2 while 3.5 gives 4.
    EXPECT_EQ(Mathf::Round(2.5f), 2.0f);
    EXPECT_EQ(Mathf::Round(3.5f), 4.0f);
    EXPECT_EQ(Mathf::RoundToInt(-2.5f), -2);
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    // Negative input wraps upwards into the range: -1 + 3 = 2.
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1.0f, 3.0f), 2.0f);
    // Past the length the value runs back: 4 is 1 beyond 3, so 3 - 1 = 2.
    EXPECT_FLOAT_EQ(Mathf::PingPong(4.0f, 3.0f), 2.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20.0f);
    // Half of the 20 degree short way is added to 350, and the result is not wrapped back to 0.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 0.5f), 360.0f);
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_TRUE(Mathf::Approximately(10000.0f, 10000.001f)) << "tolerance grows with magnitude";
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
    EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
    EXPECT_EQ(Mathf::Clamp01(-1.0f), 0.0f);
}

TEST(MathfTest, SmoothDampSettlesWithoutOvershoot) {
    float v = 0, x = 0;
    float maxSeen = 0;
    // 600 steps of 1/60 make ten seconds, far longer than the smoothing time of 0.3. The same v
    // goes into each call so that the speed carries over.
    for (int i = 0; i < 600; ++i) {
        x = Mathf::SmoothDamp(x, 10, v, 0.3f, 1.0f / 60.0f);
        maxSeen = std::max(maxSeen, x);
    }
    EXPECT_NEAR(x, 10.0f, 1e-3f);
    EXPECT_LE(maxSeen, 10.0f);
}

TEST(VectorTest, TwoDimensionalHelpersAndConversions) {
    EXPECT_FLOAT_EQ(Vector2::Angle({1, 0}, {0, 2}), 90.0f);
    EXPECT_FLOAT_EQ(Vector2::SignedAngle({1, 0}, {0, -1}), -90.0f);
    // A zero vector has no direction; the angle is 0 instead of a NaN.
    EXPECT_EQ(Vector2::Angle({0, 0}, {1, 0}), 0.0f);
    EXPECT_EQ(Vector2(3, 4).normalized(), Vector2(0.6f, 0.8f));
    EXPECT_EQ(Vector2::MoveTowards({0, 0}, {3, 4}, 10), Vector2(3, 4));
    EXPECT_EQ((Vector2{2, 3} * Vector2{4, 5}), Vector2(8, 15));
    Vector3 widened = Vector2{1, 2};
    EXPECT_EQ(widened, Vector3(1, 2, 0));
    EXPECT_EQ(static_cast<Vector2>(Vector3(1, 2, 3)), Vector2(1, 2));
    // The cross product of x and z points down, against the given axis, hence the minus sign.
    EXPECT_FLOAT_EQ(Vector3::SignedAngle({1, 0, 0}, {0, 0, 1}, Vector3::up()), -90.0f);
    // The normal has length 5 on purpose: the projection must divide by its squared length, 10 /
    // 25 * 5 = 2, to take exactly y away.
    ExpectNear(Vector3::ProjectOnPlane({1, 2, 3}, {0, 5, 0}), {1, 0, 3});
    ExpectNear(Vector3::Reflect({1, -1, 0}, {0, 1, 0}), {1, 1, 0});
}

TEST(RectTest, NegativeSizeSwapsEdgesAndContainsIsHalfOpen) {
    // The width of -4 runs from 10 back to 6, so x covers 6 to 10 and y covers 5 to 7.
    Rect r(10, 5, -4, 2);
    EXPECT_EQ(r.xMin(), 6.0f);
    EXPECT_EQ(r.xMax(), 10.0f);
    EXPECT_TRUE(r.Contains({6, 5}));
    EXPECT_FALSE(r.Contains({10, 6})) << "the maximum edge is outside";
    EXPECT_TRUE(Rect(0, 0, 2, 2).Overlaps(Rect(1, 1, 2, 2)));
    EXPECT_FALSE(Rect(0, 0, 2, 2).Overlaps(Rect(2, 0, 2, 2))) << "touching edges do not overlap";
    EXPECT_EQ(Rect::MinMaxRect(1, 2, 4, 6), Rect(1, 2, 3, 4));
    EXPECT_EQ(Rect(0, 0, 4, 2).NormalizedToPoint({0.5f, 0.5f}), Vector2(2, 1));
}

TEST(ColorTest, ParsesHtmlColourTexts) {
    struct Case {
        std::string text;
        bool ok;
        Color32 expected;
    };
    // Short forms double each digit: #f80 reads as FF8800, and the four digits of #FF80 as
    // FFFF8800, alpha last. Names match in either case.
    const std::vector<Case> cases{
        {"#FF8000", true, {255, 128, 0, 255}},
        {"#ff800080", true, {255, 128, 0, 128}},
        {"#f80", true, {255, 136, 0, 255}},
        {"#f808", true, {255, 136, 0, 136}},
        {"red", true, {255, 0, 0, 255}},
        {"Orange", true, {255, 165, 0, 255}},
        {"FF8000", false, {}},
        {"#FF80", true, {255, 255, 136, 0}},
        {"#FF800", false, {}},
        {"#GG0000", false, {}},
        {"#", false, {}},
        {"", false, {}},
        {"notacolour", false, {}},
    };
    for (const auto& c : cases) {
        // None of the expected colours has this value, so a failed parse that wrote to it would
        // show.
        Color out(0.25f, 0.25f, 0.25f, 0.25f);
        EXPECT_EQ(ColorUtility::TryParseHtmlString(c.text, out), c.ok) << c.text;
        if (c.ok)
            EXPECT_EQ(out.ToColor32(), c.expected) << c.text;
        else
            EXPECT_EQ(out, Color(0.25f, 0.25f, 0.25f, 0.25f))
                << "a failed parse leaves the colour alone: " << c.text;
    }
    // 0.5 * 255 is 127.5, which has to come out as 80 and not as the truncated 7F.
    EXPECT_EQ(ColorUtility::ToHtmlStringRGBA(Color(1, 0.5f, 0, 1)), "FF8000FF");
    EXPECT_EQ(ColorUtility::ToHtmlStringRGB(Color(2, -1, 0, 1)), "FF0000") << "channels clamp to a byte";
}

TEST(MatrixTest, TrsMatchesTransformAndInvertsBack) {
    // Turning about three axes with an uneven scale makes a wrong order of scale, rotation and
    // translation visible.
    Quaternion q = Quaternion::Euler(35, 20, 10);
    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, q, {2, 3, 4});
    Vector3 p{0.5f, -1, 2};
    ExpectNear(m.MultiplyPoint3x4(p), q * Vector3::Scale(p, {2, 3, 4}) + Vector3(1, 2, 3));
    ExpectNear(m.inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p);
    Matrix4x4 prod = m * m.inverse();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(prod(r, c), r == c ? 1.0f : 0.0f, 1e-5f);
    EXPECT_EQ(Matrix4x4::Scale({1, 0, 1}).inverse(), Matrix4x4::zero()) << "singular matrices invert to zero";
    EXPECT_NEAR(Matrix4x4::Scale({2, 3, 4}).determinant(), 24.0f, 1e-5f);
}

TEST(MatrixTest, ProjectionsMapFrustumCornersToClipCube) {
    Matrix4x4 o = Matrix4x4::Ortho(-2, 2, -1, 1, 0.5f, 10);
    ExpectNear(o.MultiplyPoint({2, 1, -0.5f}), {1, 1, -1});
    ExpectNear(o.MultiplyPoint({-2, -1, -10}), {-1, -1, 1});
    // With 90 degrees of height and an aspect of 2, the view at distance 1 reaches 1 up and 2
    // sideways; at distance 100 it reaches 100 and 200.
    Matrix4x4 p = Matrix4x4::Perspective(90, 2, 1, 100);
    ExpectNear(p.MultiplyPoint({2, 1, -1}), {1, 1, -1});
    ExpectNear(p.MultiplyPoint({-200, -100, -100}), {-1, -1, 1}, 1e-3f);
}

TEST(BoundsTest, RayAndContainment) {
    // The second argument is the full size, so the box spans -1 to 1 and a ray from x -5 enters
    // after 4.
    Bounds b({0, 0, 0}, {2, 2, 2});
    float d = -1;
    EXPECT_TRUE(b.IntersectRay(Ray({-5, 0, 0}, {1, 0, 0}), d));
    EXPECT_FLOAT_EQ(d, 4.0f);
    EXPECT_TRUE(b.IntersectRay(Ray({0, 0, 0}, {0, 1, 0}), d));
    EXPECT_EQ(d, 0.0f) << "a ray starting inside hits at once";
    EXPECT_FALSE(b.IntersectRay(Ray({-5, 2, 0}, {1, 0.1f, 0})));
    EXPECT_FALSE(b.IntersectRay(Ray({5, 0, 0}, {1, 0, 0}))) << "box behind the ray";
    b.Encapsulate(Vector3{3, 0, 0});
    EXPECT_EQ(b.min(), Vector3(-1, -1, -1));
    EXPECT_EQ(b.max(), Vector3(3, 1, 1));
    EXPECT_FLOAT_EQ(b.SqrDistance({5, 0, 0}), 4.0f);
    // The other box starts at x 3, exactly where this one ends: touching counts here, unlike for
    // Rect.
    EXPECT_TRUE(b.Intersects(Bounds({3.5f, 0, 0}, {1, 1, 1})));
}

TEST(PlaneTest, RaycastFromAboveAndParallel) {
    Plane ground(Vector3::up(), Vector3{0, 1, 0});
    float enter = 0;
    // The ray drops 1 for each 1 it moves along z, so falling from 5 to the plane at 1 ends at z
    // 4.
    EXPECT_TRUE(ground.Raycast(Ray({0, 5, 0}, {0, -1, 1}), enter));
    ExpectNear(Ray({0, 5, 0}, {0, -1, 1}).GetPoint(enter), {0, 1, 4});
    EXPECT_FALSE(ground.Raycast(Ray({0, 5, 0}, {1, 0, 0}), enter));
    EXPECT_FALSE(ground.Raycast(Ray({0, 5, 0}, {0, 1, 0}), enter));
    // The plane lies behind this ray: the call reports no hit but still leaves the negative
    // distance in enter.
    EXPECT_LT(enter, 0.0f);
}
