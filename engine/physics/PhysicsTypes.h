#pragma once

namespace engine {

class TypeRegistry;

// Registers the colliders with the template registry under their type names, so object templates can give
// an object its volume: "BoxCollider" (center, size, isTrigger), "CapsuleCollider" (center, radius, height,
// direction, isTrigger) and "SphereCollider" (center, radius, isTrigger).
void RegisterPhysicsTypes(TypeRegistry& registry);

} // namespace engine
