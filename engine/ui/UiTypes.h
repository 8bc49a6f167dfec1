#pragma once

namespace engine {

class TypeRegistry;

// Registers every user-interface component with the template registry under its class name ("Canvas",
// "Image", "Button", "ScrollRect"...), with its authored fields, so screens and dialogs can be JSON
// templates.
void RegisterUiTypes(TypeRegistry& registry);

} // namespace engine
