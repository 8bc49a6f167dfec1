#pragma once
#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Ray.h"
#include "engine/physics/Shape.h"

namespace engine {

template <typename C> class TypeBuilder;

struct RaycastHit;
class PhysicsScene;

// A volume on an object for ray casts, overlap queries and triggers, placed in world space by the
// object's transform (position, rotation, lossy scale). It takes part while it is enabled and its object
// is active; a trigger reports overlaps to the behaviours of both objects instead of blocking.
//
// Colliders are behaviours so that enabling, disabling and destroying them follow the object's life
// exactly; they do nothing per frame.
class Collider : public Behaviour {
public:
    // Fields a template can set.
    static void Reflect(TypeBuilder<Collider>& t);
    ~Collider() override;

    Vector3 center() const { return center_; }
    void SetCenter(Vector3 c) {
        center_ = c;
        MarkChanged();
    }
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger) { isTrigger_ = trigger; }
    // The object the collider is attached to.
    GameObject* attachedObject() const { return gameObject(); }

    // The volume in world space from the current transform.
    virtual Shape WorldShape() const = 0;
    // World-space box around the volume.
    Bounds bounds() const { return WorldShape().bounds(); }
    // The point of the volume nearest to p (p itself when inside).
    Vector3 ClosestPoint(Vector3 p) const { return WorldShape().ClosestPoint(p); }
    // A ray cast against this collider alone (whatever its layer, trigger flag or enabled state).
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    // Shape parameters changed: the physics scene refreshes its cached volume.
    void MarkChanged();

private:
    friend class PhysicsScene;
    Vector3 center_{};
    bool isTrigger_ = false;
    PhysicsScene* scene_ = nullptr; // set while registered
    int sceneIndex_ = -1;
};

} // namespace engine
