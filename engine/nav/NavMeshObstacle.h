#pragma once
#include "engine/core/Component.h"
#include "engine/nav/NavMesh.h"

namespace engine {

template <typename C> class TypeBuilder;

// A box (centre and size in the object's space) that a navigation surface cuts out of its ground when it
// builds. Moving it later changes nothing until the surface builds again.
class NavMeshObstacle : public Behaviour {
public:
    // Fields a template can set.
    static void Reflect(TypeBuilder<NavMeshObstacle>& t);
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 c) { center_ = c; }
    Vector3 size() const { return size_; }
    void SetSize(Vector3 s) { size_ = s; }
    // The box in world space.
    NavMeshObstacleBox WorldBox() const;

private:
    Vector3 center_{};
    Vector3 size_{1, 1, 1};
};

} // namespace engine
