#pragma once
#include "engine/physics/Collider.h"

namespace engine {

template <typename C> class TypeBuilder;

// An oriented box of the given size (local units) around the centre.
class BoxCollider : public Collider {
public:
    // Fields a template can set.
    static void Reflect(TypeBuilder<BoxCollider>& t);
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
