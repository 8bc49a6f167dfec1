/*
 * Builds the collider's world sphere: with scale (1, -3, 2), the largest magnitude, 3, turns a
 * radius of 0.5 into 1.5.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

Shape SphereCollider::WorldShape() const {
    const Transform* t = transform();
    Vector3 s = t->lossyScale();
    float k = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    return Shape::Sphere(t->TransformPoint(center()), std::fabs(radius_) * k);
}

} // namespace engine
