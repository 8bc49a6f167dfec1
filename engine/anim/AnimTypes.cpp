/*
 * Describes the Animator component and its two settable fields to the template registry.
 */
#include "engine/anim/AnimTypes.h"

#include "engine/anim/Animator.h"
#include "engine/template/TypeRegistry.h"

namespace engine {

void RegisterAnimTypes(TypeRegistry& registry) {
    RegisterComponent<Animator>("Animator", registry);
    TypeDef& def = registry.Declare(typeid(Animator), "Animator", true);
    // Fields are added only while the definition has none, so they are not listed twice.
    if (def.fields.empty())
        TypeBuilder<Animator>(def)
            .Field("controller", &Animator::controller)
            .Field("unscaledTime", &Animator::unscaledTime);
}

} // namespace engine
