#pragma once
#include "engine/physics/Collider.h"

namespace engine {

template <typename C> class TypeBuilder;

// A sphere around the centre; the radius scales with the largest axis of the object's scale.
class SphereCollider : public Collider {
public:
    // Fields a template can set.
    static void Reflect(TypeBuilder<SphereCollider>& t);
    float radius() const { return radius_; }
    void SetRadius(float r) {
        radius_ = r;
        MarkChanged();
    }
    Shape WorldShape() const override;

private:
    float radius_ = 0.5f;
};

} // namespace engine
