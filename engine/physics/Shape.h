#pragma once
#include "engine/math/Bounds.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"

namespace engine {

// A collider's volume in world space: an oriented box, a sphere or a capsule (a segment with a radius).
struct Shape {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Sphere;
    Vector3 center;      // box and sphere centre; capsule segment midpoint
    Quaternion rotation; // box orientation
    Vector3 halfExtents; // box
    float radius = 0;    // sphere and capsule
    Vector3 a, b;        // capsule segment ends (equal for a capsule no longer than its width)

    static Shape Box(Vector3 center, Quaternion rotation, Vector3 halfExtents);
    static Shape Sphere(Vector3 center, float radius);
    static Shape Capsule(Vector3 a, Vector3 b, float radius);

    Bounds bounds() const;
    // The point of the volume nearest to p; p itself when p is inside.
    Vector3 ClosestPoint(Vector3 p) const;
    bool Contains(Vector3 p) const;
};

struct ShapeHit {
    float distance = 0;
    Vector3 normal;
};

// The first point where the ray enters the shape within maxDistance. A ray that starts inside the shape
// does not hit it.
bool RaycastShape(const Shape& shape, const Ray& ray, float maxDistance, ShapeHit& hit);
// True when the two volumes touch or overlap.
bool ShapesOverlap(const Shape& s, const Shape& t);
bool ShapeOverlapsSphere(const Shape& s, Vector3 center, float radius);

} // namespace engine
