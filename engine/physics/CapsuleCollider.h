#pragma once
#include "engine/physics/Collider.h"

namespace engine {

template <typename C> class TypeBuilder;

// A capsule along a local axis (direction 0 = x, 1 = y, 2 = z): height is the full length including the
// rounded ends, so a height below twice the radius is a sphere. The radius scales with the larger of the
// other two axes of the object's scale, the height with the scale along the axis.
class CapsuleCollider : public Collider {
public:
    // Fields a template can set.
    static void Reflect(TypeBuilder<CapsuleCollider>& t);
    float radius() const { return radius_; }
    void SetRadius(float r) {
        radius_ = r;
        MarkChanged();
    }
    float height() const { return height_; }
    void SetHeight(float h) {
        height_ = h;
        MarkChanged();
    }
    int direction() const { return direction_; }
    // Values outside 0..2 are taken as 1 (upright).
    void SetDirection(int d) {
        direction_ = d >= 0 && d <= 2 ? d : 1;
        MarkChanged();
    }
    Shape WorldShape() const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

} // namespace engine
