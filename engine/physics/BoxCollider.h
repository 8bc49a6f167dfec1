#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// An oriented box of the given size (local units) around the centre.
class BoxCollider : public Collider {
public:
    Vector3 size() const { return size_; }
    void SetSize(Vector3 s) {
        size_ = s;
        MarkChanged();
    }
    Shape WorldShape() const override;

private:
    Vector3 size_{1, 1, 1};
};

} // namespace engine
