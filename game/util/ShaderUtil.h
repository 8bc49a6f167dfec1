#pragma once
#include <memory>
#include <span>

namespace engine {
class Material;
}

// Switches shader keywords on materials.
class ShaderUtil {
public:
    static constexpr const char* kFlickerKeyword = "_SELF_FLICKER";

    // Logs each material's shader name and turns its self-flicker keyword on (b true) or off. Missing
    // materials are skipped.
    static void SetFlickerKeyword(bool b, std::span<engine::Material* const> mats);
    static void SetFlickerKeyword(bool b, std::span<const std::shared_ptr<engine::Material>> mats);
};
