/*
 * Derives the world-space capsule, two cap centres and a radius, from the local radius, height and
 * axis.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

Shape CapsuleCollider::WorldShape() const {
    const Transform* t = transform();
    Vector3 s = t->lossyScale();
    int axis = direction_;
    float along = std::fabs(s[axis]);
    float across = std::max(std::fabs(s[(axis + 1) % 3]), std::fabs(s[(axis + 2) % 3]));
    float r = std::fabs(radius_) * across;
    // Distance from the middle to each cap centre: the defaults at unit scale give 2 * 0.5 - 0.5 =
    // 0.5.
    float half = std::max(std::fabs(height_) * along * 0.5f - r, 0.0f);
    Vector3 localAxis;
    localAxis[axis] = 1.0f;
    Vector3 dir = t->rotation() * localAxis;
    Vector3 c = t->TransformPoint(center());
    return Shape::Capsule(c - dir * half, c + dir * half, r);
}

} // namespace engine
