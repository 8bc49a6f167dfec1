#pragma once

namespace engine {

class TypeRegistry;

// Makes colliders, navigation and cameras available to templates.
void RegisterPhysicsTypes(TypeRegistry& registry);

} // namespace engine
