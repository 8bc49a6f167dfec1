#include "engine/anim/AnimTypes.h"

#include "engine/anim/Animator.h"
#include "engine/template/PropertyField.h"
#include "engine/template/TypeRegistry.h"

namespace engine {

void RegisterAnimTypes(TypeRegistry& registry) {
    RegisterComponent<Animator>("Animator", registry);
    TypeDef& def = registry.Declare(typeid(Animator), "Animator", true);
    if (!def.fields.empty())
        return;
    TypeBuilder<Animator>(def)
        .Field("controller", &Animator::controller)
        .Field("unscaledTime", &Animator::unscaledTime);
    AddPropertyField<Animator, float>(
        def, "speed", [](Animator& a) { return a.speed(); }, [](Animator& a, float v) { a.SetSpeed(v); });
}

} // namespace engine
