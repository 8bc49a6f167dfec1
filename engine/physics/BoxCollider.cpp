/*
 * Turns the local box into a world-space one on each call.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

Shape BoxCollider::WorldShape() const {
    const Transform* t = transform();
    Vector3 s = t->lossyScale();
    // fabs keeps a mirrored scale from giving negative extents: size 2 at scale -3 gives 3.
    Vector3 half{std::fabs(size_.x * s.x) * 0.5f, std::fabs(size_.y * s.y) * 0.5f,
                 std::fabs(size_.z * s.z) * 0.5f};
    return Shape::Box(t->TransformPoint(center()), t->rotation(), half);
}

} // namespace engine
