#pragma once

namespace engine {

class TypeRegistry;

// Registers the drawing components with the template registry under their type names: "SpriteRenderer",
// "SortingGroup", "TextMesh", "ParticleSystem", "LineRenderer".
void RegisterRenderTypes(TypeRegistry& registry);

} // namespace engine
