/*
 * Binds each drawing component class to the string name it is registered under in the given
 * registry. The names are independent literals, so renaming a class here does not change its
 * registered name.
 */
#include "engine/render/RenderTypes.h"

#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/template/TypeRegistry.h"

namespace engine {

void RegisterRenderTypes(TypeRegistry& registry) {
    RegisterComponent<SpriteRenderer>("SpriteRenderer", registry);
    RegisterComponent<SortingGroup>("SortingGroup", registry);
    RegisterComponent<TextMesh>("TextMesh", registry);
    RegisterComponent<ParticleSystem>("ParticleSystem", registry);
    RegisterComponent<LineRenderer>("LineRenderer", registry);
}

} // namespace engine
