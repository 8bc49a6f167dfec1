/*
 * Turns the obstacle's local box into world space; absolute values keep the sizes from going
 * negative under a mirrored scale.
 */
#include "engine/nav/NavMeshObstacle.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

NavMeshObstacleBox NavMeshObstacle::WorldBox() const {
    const Transform* t = transform();
    Vector3 s = t->lossyScale();
    return {t->TransformPoint(center_),
            {std::fabs(size_.x * s.x), std::fabs(size_.y * s.y), std::fabs(size_.z * s.z)},
            t->rotation()};
}

} // namespace engine
