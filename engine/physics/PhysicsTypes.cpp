#include "engine/physics/PhysicsTypes.h"

#include <string>
#include <utility>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/template/PropertyField.h"
#include "engine/template/TypeRegistry.h"

namespace engine {

namespace {

// Fields shared by every collider.
template <typename C> void ColliderFields(TypeDef& def) {
    AddPropertyField<C, Vector3>(
        def, "center", [](C& c) { return c.center(); }, [](C& c, Vector3 v) { c.SetCenter(v); });
    AddPropertyField<C, bool>(
        def, "isTrigger", [](C& c) { return c.isTrigger(); }, [](C& c, bool v) { c.SetIsTrigger(v); });
}

} // namespace

void RegisterPhysicsTypes(TypeRegistry& registry) {
    RegisterComponent<BoxCollider>("BoxCollider", registry);
    if (TypeDef& def = registry.Declare(typeid(BoxCollider), "BoxCollider", true); def.fields.empty()) {
        ColliderFields<BoxCollider>(def);
        AddPropertyField<BoxCollider, Vector3>(
            def, "size", [](BoxCollider& c) { return c.size(); }, [](BoxCollider& c, Vector3 v) { c.SetSize(v); });
    }
    RegisterComponent<CapsuleCollider>("CapsuleCollider", registry);
    if (TypeDef& def = registry.Declare(typeid(CapsuleCollider), "CapsuleCollider", true); def.fields.empty()) {
        ColliderFields<CapsuleCollider>(def);
        AddPropertyField<CapsuleCollider, float>(
            def, "radius", [](CapsuleCollider& c) { return c.radius(); },
            [](CapsuleCollider& c, float v) { c.SetRadius(v); });
        AddPropertyField<CapsuleCollider, float>(
            def, "height", [](CapsuleCollider& c) { return c.height(); },
            [](CapsuleCollider& c, float v) { c.SetHeight(v); });
        AddPropertyField<CapsuleCollider, int>(
            def, "direction", [](CapsuleCollider& c) { return c.direction(); },
            [](CapsuleCollider& c, int v) { c.SetDirection(v); });
    }
    RegisterComponent<SphereCollider>("SphereCollider", registry);
    if (TypeDef& def = registry.Declare(typeid(SphereCollider), "SphereCollider", true); def.fields.empty()) {
        ColliderFields<SphereCollider>(def);
        AddPropertyField<SphereCollider, float>(
            def, "radius", [](SphereCollider& c) { return c.radius(); },
            [](SphereCollider& c, float v) { c.SetRadius(v); });
    }
}

} // namespace engine
