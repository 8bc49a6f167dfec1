/*
 * Ties a collider's registration in the physics scene to its being enabled, and casts single rays
 * against a shape computed at the call.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

Collider::~Collider() {
    // Null when not registered, so a collider that is not in a scene skips this.
    if (scene_)
        scene_->Unregister(this, false);
}

void Collider::OnEnable() {
    PhysicsScene::For(gameObject()->world()).Register(this);
}

void Collider::OnDisable() {
    if (scene_)
        scene_->Unregister(this, true);
}

void Collider::MarkChanged() {
    if (scene_)
        scene_->MarkChanged(this);
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    ShapeHit h;
    // On a miss, hit keeps its old contents.
    if (!RaycastShape(WorldShape(), ray, maxDistance, h))
        return false;
    hit.collider = const_cast<Collider*>(this);
    hit.distance = h.distance;
    hit.normal = h.normal;
    hit.point = ray.GetPoint(h.distance);
    return true;
}

} // namespace engine
