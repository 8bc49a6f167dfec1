#pragma once

namespace engine {

class TypeRegistry;

// Registers the animator with the template registry as "Animator" (controller, unscaledTime).
void RegisterAnimTypes(TypeRegistry& registry);

} // namespace engine
