/*
 * Geometry of boxes, spheres and capsules in world space: bounds, closest points, ray hits and
 * overlap tests. A sphere is stored as a capsule whose two ends coincide, so the round shapes
 * share the segment code, while box tests work in the box's own axes or on its face and edge
 * directions. Contains and ShapeOverlapsSphere are both built on ClosestPoint. Most comparisons
 * use squared distances to avoid square roots, and shapes that just touch count as overlapping.
 */
#include "engine/physics/Shape.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {
constexpr float kInf = std::numeric_limits<float>::infinity();

// Projects p onto the line and clamps to the ends: for a = (0,0,0), b = (4,0,0), p = (1,3,0), t is
// 4 / 16 = 0.25 and the result (1,0,0). A segment shorter than about 1e-6 counts as the point a,
// which avoids dividing by almost zero.
Vector3 ClosestOnSegment(Vector3 a, Vector3 b, Vector3 p) {
    Vector3 ab = b - a;
    float len2 = ab.sqrMagnitude();
    if (len2 < 1e-12f)
        return a;
    float t = std::clamp(Vector3::Dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

// Squared distance between segments p1q1 and p2q2 (closest points by clamped parameters).
float SegmentSegmentDistSq(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2) {
    Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    float a = Vector3::Dot(d1, d1), e = Vector3::Dot(d2, d2), f = Vector3::Dot(d2, r);
    float s = 0, t = 0;
    // Squared lengths near zero mean a segment is really a point, as it is for a sphere. These
    // cases are split off because the general formulas divide by a and e.
    if (a <= 1e-12f && e <= 1e-12f)
        return r.sqrMagnitude();
    if (a <= 1e-12f) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        float c = Vector3::Dot(d1, r);
        if (e <= 1e-12f) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            float b = Vector3::Dot(d1, d2);
            float denom = a * e - b * b;
            // For parallel segments denom is about zero and no single closest pair exists, so s
            // starts at 0 and the steps below find the matching t.
            s = denom > 1e-12f ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // The best t lies beyond an end of the second segment, so it is fixed to that end and
            // s is worked out again for it; keeping the old s would give too large a distance.
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    return ((p1 + d1 * s) - (p2 + d2 * t)).sqrMagnitude();
}

Vector3 ToBoxLocal(const Shape& box, Vector3 p) {
    return Quaternion::Inverse(box.rotation) * (p - box.center);
}

// Takes half extents h and a point in box space. An axis on which p is within the box adds
// nothing: h = (1,1,1) and p = (3,0,2) give 4 + 0 + 1 = 5, and a point inside gives 0.
float BoxLocalDistSq(Vector3 h, Vector3 p) {
    float dx = std::max(std::fabs(p.x) - h.x, 0.0f);
    float dy = std::max(std::fabs(p.y) - h.y, 0.0f);
    float dz = std::max(std::fabs(p.z) - h.z, 0.0f);
    return dx * dx + dy * dy + dz * dz;
}

// Squared distance from a segment to a box. The distance to a convex set along a line is convex, so a
// golden-section search on the segment parameter finds its minimum.
float SegmentBoxDistSq(const Shape& box, Vector3 a, Vector3 b) {
    Vector3 la = ToBoxLocal(box, a), lb = ToBoxLocal(box, b);
    auto f = [&](float t) { return BoxLocalDistSq(box.halfExtents, la + (lb - la) * t); };
    float lo = 0, hi = 1;
    // The golden ratio's inverse places the two probes so that, after the interval shrinks, one of
    // them is already in position for the next round and f is evaluated once per pass.
    const float g = 0.6180339887f;
    float x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
    float f1 = f(x1), f2 = f(x2);
    // A pass keeps 0.618 of the interval, so it falls below 1e-6 after about 29 passes; 40 is just
    // a ceiling.
    for (int i = 0; i < 40 && hi - lo > 1e-6f; ++i) {
        if (f1 <= f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - g * (hi - lo);
            f1 = f(x1);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + g * (hi - lo);
            f2 = f(x2);
        }
    }
    // The probes approach the ends without reaching them, so both ends are measured as well.
    return std::min({f(0), f(1), f1, f2});
}

// Separating axis test: two boxes are apart exactly when their projections are apart on one of 15
// axes, the three face normals of each box and the nine cross products of their edges.
bool BoxesOverlap(const Shape& s, const Shape& t) {
    Vector3 as[3] = {s.rotation * Vector3::right(), s.rotation * Vector3::up(),
                     s.rotation * Vector3::forward()};
    Vector3 bs[3] = {t.rotation * Vector3::right(), t.rotation * Vector3::up(),
                     t.rotation * Vector3::forward()};
    Vector3 d = t.center - s.center;
    auto separated = [&](Vector3 axis) {
        float len2 = axis.sqrMagnitude();
        if (len2 < 1e-10f)
            return false; // parallel edges: covered by the face axes
        float ra = 0, rb = 0;
        for (int i = 0; i < 3; ++i) {
            ra += s.halfExtents[i] * std::fabs(Vector3::Dot(as[i], axis));
            rb += t.halfExtents[i] * std::fabs(Vector3::Dot(bs[i], axis));
        }
        // The slack grows with the axis length because the cross products are not normalised. Two
        // aligned boxes of half extent 1 with centres 2 apart give 2 against 1 + 1 and so overlap;
        // at 2.1 they are separated.
        return std::fabs(Vector3::Dot(d, axis)) > ra + rb + 1e-6f * std::sqrt(len2);
    };
    for (int i = 0; i < 3; ++i)
        if (separated(as[i]) || separated(bs[i]))
            return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (separated(Vector3::Cross(as[i], bs[j])))
                return false;
    return true;
}

// Nearer root of the ray and sphere equation, in the short form that relies on a direction of
// length one. A sphere of radius 1 centred 5 units ahead gives b = -5, cc = 24, h = 1 and t = 4. A
// negative root, from a sphere behind or around the origin, is a miss.
bool RaySphere(Vector3 c, float r, const Ray& ray, float& t) {
    Vector3 oc = ray.origin - c;
    float b = Vector3::Dot(oc, ray.direction);
    float cc = oc.sqrMagnitude() - r * r;
    float h = b * b - cc;
    if (h < 0)
        return false;
    t = -b - std::sqrt(h);
    return t >= 0;
}
} // namespace

Shape Shape::Box(Vector3 center, Quaternion rotation, Vector3 halfExtents) {
    Shape s;
    s.kind = Kind::Box;
    s.center = center;
    s.rotation = rotation;
    s.halfExtents = halfExtents;
    return s;
}

Shape Shape::Sphere(Vector3 center, float radius) {
    Shape s;
    s.kind = Kind::Sphere;
    s.center = center;
    s.radius = radius;
    // Equal ends make the sphere a zero-length capsule for SegmentSegmentDistSq and
    // SegmentBoxDistSq.
    s.a = s.b = center;
    return s;
}

Shape Shape::Capsule(Vector3 a, Vector3 b, float radius) {
    Shape s;
    s.kind = Kind::Capsule;
    s.a = a;
    s.b = b;
    s.center = (a + b) * 0.5f;
    s.radius = radius;
    return s;
}

Bounds Shape::bounds() const {
    switch (kind) {
    case Kind::Box: {
        Vector3 ax = rotation * Vector3::right(), ay = rotation * Vector3::up(),
                az = rotation * Vector3::forward();
        // Half size along a world axis is the sum of the box axes' shares in it. A cube of half
        // extent 1 turned 45 degrees about y reaches 0.707 + 0.707 = 1.414 in x and z.
        Vector3 e{std::fabs(ax.x) * halfExtents.x + std::fabs(ay.x) * halfExtents.y +
                      std::fabs(az.x) * halfExtents.z,
                  std::fabs(ax.y) * halfExtents.x + std::fabs(ay.y) * halfExtents.y +
                      std::fabs(az.y) * halfExtents.z,
                  std::fabs(ax.z) * halfExtents.x + std::fabs(ay.z) * halfExtents.y +
                      std::fabs(az.z) * halfExtents.z};
        return Bounds(center, e * 2.0f);
    }
    case Kind::Sphere:
        return Bounds(center, Vector3::one() * (2 * radius));
    case Kind::Capsule: {
        Vector3 r{radius, radius, radius};
        return Bounds::FromMinMax(Vector3::Min(a, b) - r, Vector3::Max(a, b) + r);
    }
    }
    return {};
}

// Clamps to the box in its local axes, or pulls p toward the nearest point of the round shape's
// axis. A point already inside comes back as itself, apart from rounding in the box case.
Vector3 Shape::ClosestPoint(Vector3 p) const {
    switch (kind) {
    case Kind::Box: {
        Vector3 l = ToBoxLocal(*this, p);
        Vector3 c{std::clamp(l.x, -halfExtents.x, halfExtents.x),
                  std::clamp(l.y, -halfExtents.y, halfExtents.y),
                  std::clamp(l.z, -halfExtents.z, halfExtents.z)};
        return center + rotation * c;
    }
    case Kind::Sphere:
    case Kind::Capsule: {
        Vector3 onAxis = kind == Kind::Sphere ? center : ClosestOnSegment(a, b, p);
        Vector3 d = p - onAxis;
        float m = d.magnitude();
        // Comparing first also keeps a point lying on the axis, where m is 0, away from the
        // division.
        return m <= radius ? p : onAxis + d * (radius / m);
    }
    }
    return p;
}

bool Shape::Contains(Vector3 p) const {
    // The limit is 1e-6 units squared, which leaves room for rounding when a box point is turned
    // into local space and back.
    return (ClosestPoint(p) - p).sqrMagnitude() <= 1e-12f;
}

// Writes hit just when it returns true. A ray starting inside a shape misses it, and a hit at
// exactly maxDistance counts.
bool RaycastShape(const Shape& shape, const Ray& ray, float maxDistance, ShapeHit& hit) {
    float best = kInf;
    Vector3 normal;
    switch (shape.kind) {
    case Shape::Kind::Box: {
        Quaternion inv = Quaternion::Inverse(shape.rotation);
        Vector3 o = inv * (ray.origin - shape.center), d = inv * ray.direction;
        const Vector3& h = shape.halfExtents;
        // Starting from minus infinity lets the entry distance go negative when the ray starts
        // inside, which the check after the loop relies on. The axis entered last is kept because
        // its face is the one hit.
        float tmin = -kInf, tmax = kInf;
        int axis = -1;
        for (int i = 0; i < 3; ++i) {
            if (std::fabs(d[i]) < 1e-12f) {
                if (o[i] < -h[i] || o[i] > h[i])
                    return false;
                continue;
            }
            float t0 = (-h[i] - o[i]) / d[i], t1 = (h[i] - o[i]) / d[i];
            if (t0 > t1)
                std::swap(t0, t1);
            if (t0 > tmin) {
                tmin = t0;
                axis = i;
            }
            tmax = std::min(tmax, t1);
            if (tmin > tmax)
                return false;
        }
        if (tmin < 0 || axis < 0) // starts inside, or the box lies behind
            return false;
        Vector3 n;
        // The normal faces against the ray: travelling along +x from x = -5 toward a box of half
        // extent 1, the entry is at 4 on axis 0 and the normal is -x.
        n[axis] = d[axis] > 0 ? -1.0f : 1.0f;
        best = tmin;
        normal = shape.rotation * n;
        break;
    }
    case Shape::Kind::Sphere: {
        float t;
        if ((ray.origin - shape.center).sqrMagnitude() < shape.radius * shape.radius)
            return false;
        if (!RaySphere(shape.center, shape.radius, ray, t))
            return false;
        best = t;
        normal = (ray.GetPoint(t) - shape.center) / shape.radius;
        break;
    }
    case Shape::Kind::Capsule: {
        float r = shape.radius;
        // Needed because a ray starting between the ends could strike an end sphere from within:
        // in a capsule of radius 1 from x = 0 to 10, starting at x = 5 along +x would report a hit
        // at distance 4.
        if ((ClosestOnSegment(shape.a, shape.b, ray.origin) - ray.origin).sqrMagnitude() < r * r)
            return false;
        // Lateral surface of the cylinder between the ends.
        Vector3 ba = shape.b - shape.a, oa = ray.origin - shape.a;
        float baba = Vector3::Dot(ba, ba);
        if (baba > 1e-12f) {
            float bard = Vector3::Dot(ba, ray.direction), baoa = Vector3::Dot(ba, oa);
            float rdoa = Vector3::Dot(ray.direction, oa), oaoa = Vector3::Dot(oa, oa);
            float qa = baba - bard * bard;
            float qb = baba * rdoa - baoa * bard;
            float qc = baba * oaoa - baoa * baoa - r * r * baba;
            float disc = qb * qb - qa * qc;
            // When the ray runs along the axis, qa is about zero and the side can't be entered,
            // which leaves the hit to the end spheres.
            if (qa > 1e-12f && disc >= 0) {
                float t = (-qb - std::sqrt(disc)) / qa;
                float y = baoa + t * bard;
                // y is the position along the axis scaled by baba, 0 at a and baba at b. Outside
                // that range the infinite cylinder was hit beyond the capsule's ends.
                if (t >= 0 && y > 0 && y < baba) {
                    best = t;
                    normal = (oa + ray.direction * t - ba * (y / baba)) / r;
                }
            }
        }
        // The two end spheres.
        for (Vector3 c : {shape.a, shape.b}) {
            float t;
            // Replaces the side hit only when nearer, so the first surface met along the ray wins.
            if (RaySphere(c, r, ray, t) && t < best) {
                best = t;
                normal = (ray.GetPoint(t) - c) / r;
            }
        }
        if (best == kInf)
            return false;
        break;
    }
    }
    if (best > maxDistance)
        return false;
    hit.distance = best;
    hit.normal = normal.normalized();
    return true;
}

// A centre inside the shape gives distance zero, so full containment counts as overlap too.
bool ShapeOverlapsSphere(const Shape& s, Vector3 center, float radius) {
    return (s.ClosestPoint(center) - center).sqrMagnitude() <= radius * radius;
}

bool ShapesOverlap(const Shape& s, const Shape& t) {
    using K = Shape::Kind;
    // Two round shapes overlap when their axes come within the sum of the radii.
    if (s.kind != K::Box && t.kind != K::Box) {
        float r = s.radius + t.radius;
        return SegmentSegmentDistSq(s.a, s.b, t.a, t.b) <= r * r;
    }
    if (s.kind == K::Box && t.kind == K::Box)
        return BoxesOverlap(s, t);
    // Sorted by kind, so the caller may pass the box and the round shape in either order.
    const Shape& box = s.kind == K::Box ? s : t;
    const Shape& round = s.kind == K::Box ? t : s;
    return SegmentBoxDistSq(box, round.a, round.b) <= round.radius * round.radius;
}

} // namespace engine
