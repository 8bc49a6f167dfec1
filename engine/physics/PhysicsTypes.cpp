/*
 * Describes the collider, navigation and camera components to the type registry, so that they can
 * be created and filled in by name. Each Reflect function ties field names to the members that
 * hold the values, and RegisterPhysicsTypes enters the concrete types under their own names. The
 * strings are independent of the C++ identifiers: a member can be renamed freely, but changing a
 * string changes the name that data has to use.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/template/TypeRegistry.h"

namespace engine {

// The fields shared by the collider kinds are listed once here; the box, sphere and capsule pull
// them in through Base<Collider>().
void Collider::Reflect(TypeBuilder<Collider>& t) {
    t.Field("center", &Collider::center_).Field("isTrigger", &Collider::isTrigger_);
}
void BoxCollider::Reflect(TypeBuilder<BoxCollider>& t) {
    t.Base<Collider>().Field("size", &BoxCollider::size_);
}
void SphereCollider::Reflect(TypeBuilder<SphereCollider>& t) {
    t.Base<Collider>().Field("radius", &SphereCollider::radius_);
}
void CapsuleCollider::Reflect(TypeBuilder<CapsuleCollider>& t) {
    t.Base<Collider>()
        .Field("radius", &CapsuleCollider::radius_)
        .Field("height", &CapsuleCollider::height_)
        .Field("direction", &CapsuleCollider::direction_);
}

// The last field is the one place in these lists where the public name, obstacleAvoidanceType,
// differs from its member, avoidance_.
void NavMeshAgent::Reflect(TypeBuilder<NavMeshAgent>& t) {
    t.Field("speed", &NavMeshAgent::speed_)
        .Field("acceleration", &NavMeshAgent::acceleration_)
        .Field("angularSpeed", &NavMeshAgent::angularSpeed_)
        .Field("stoppingDistance", &NavMeshAgent::stoppingDistance_)
        .Field("radius", &NavMeshAgent::radius_)
        .Field("height", &NavMeshAgent::height_)
        .Field("baseOffset", &NavMeshAgent::baseOffset_)
        .Field("autoBraking", &NavMeshAgent::autoBraking_)
        .Field("updatePosition", &NavMeshAgent::updatePosition_)
        .Field("updateRotation", &NavMeshAgent::updateRotation_)
        .Field("obstacleAvoidanceType", &NavMeshAgent::avoidance_);
}

void NavMeshSurface::Reflect(TypeBuilder<NavMeshSurface>& t) {
    t.Field("groundCenter", &NavMeshSurface::groundCenter_)
        .Field("groundSize", &NavMeshSurface::groundSize_)
        .Field("buildOnStart", &NavMeshSurface::buildOnStart_);
}

void NavMeshObstacle::Reflect(TypeBuilder<NavMeshObstacle>& t) {
    t.Field("center", &NavMeshObstacle::center_).Field("size", &NavMeshObstacle::size_);
}

void Camera::Reflect(TypeBuilder<Camera>& t) {
    t.Field("orthographic", &Camera::orthographic_)
        .Field("orthographicSize", &Camera::orthographicSize_)
        .Field("fieldOfView", &Camera::fieldOfView_)
        .Field("nearClipPlane", &Camera::nearClipPlane_)
        .Field("farClipPlane", &Camera::farClipPlane_)
        .Field("depth", &Camera::depth_)
        .Field("backgroundColor", &Camera::backgroundColor_)
        .Field("cullingMask", &Camera::cullingMask_);
}

// Collider itself is not registered, since it serves as the base of the three shapes. A new
// component needs a line here as well as its own Reflect.
void RegisterPhysicsTypes(TypeRegistry& registry) {
    RegisterComponent<BoxCollider>("BoxCollider", registry);
    RegisterComponent<SphereCollider>("SphereCollider", registry);
    RegisterComponent<CapsuleCollider>("CapsuleCollider", registry);
    RegisterComponent<NavMeshAgent>("NavMeshAgent", registry);
    RegisterComponent<NavMeshSurface>("NavMeshSurface", registry);
    RegisterComponent<NavMeshObstacle>("NavMeshObstacle", registry);
    RegisterComponent<Camera>("Camera", registry);
}

} // namespace engine
