#pragma once
#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class GameObject;
class Transform;

// One hit of a ray cast: the collider, where the ray met it, the surface normal there and the distance
// from the ray's origin. The collider pointer is valid for the frame of the query.
struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point;
    Vector3 normal;
    float distance = 0;

    GameObject* gameObject() const;
    Transform* transform() const;
};

} // namespace engine
