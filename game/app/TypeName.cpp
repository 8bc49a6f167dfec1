/*
 * Turns runtime type information into readable text through the engine's helper.
 */
#include "game/app/TypeName.h"

#include "engine/template/TypeRegistry.h"

namespace detail {

std::string DemangledName(const std::type_info& type) {
    return engine::ReadableTypeName(type);
}

} // namespace detail
