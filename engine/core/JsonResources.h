#pragma once
// JSON resources by path. Kept apart from Resources.h so the JSON library stays out of widely included
// headers.
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/core/Resources.h"

namespace engine {

class JsonResources {
public:
    // The parsed resource; nothing when it is missing or is not valid JSON (logged with its path).
    static std::optional<nlohmann::json> Load(const std::string& path);
    // Parses a finished background load the same way.
    static std::optional<nlohmann::json> From(const ResourceRequest& request);
};

} // namespace engine
