/*
 * Keeps one process-wide table of layer names and translates between names, indices and bit masks.
 * Lookups read the table as it stands at the call, so a mask built earlier does not follow a later
 * renaming.
 */
#include "engine/physics/LayerMask.h"

#include <array>
#include <stdexcept>

namespace engine {

namespace {
std::array<std::string, LayerMask::kLayerCount> Defaults() {
    std::array<std::string, LayerMask::kLayerCount> names;
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    return names;
}

std::array<std::string, LayerMask::kLayerCount>& Names() {
    static std::array<std::string, LayerMask::kLayerCount> names = Defaults();
    return names;
}
} // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed slots hold empty strings, so without this test an empty name would match the first
    // of them, slot 3 in the default table.
    if (name.empty())
        return -1;
    const auto& names = Names();
    // The lowest index wins when two layers share a name.
    for (int i = 0; i < kLayerCount; ++i)
        if (names[static_cast<size_t>(i)] == name)
            return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount)
        return {};
    return Names()[static_cast<size_t>(layer)];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    // "Default" and "Water" give 1 | 16 = 17 with the default names.
    unsigned mask = 0;
    for (std::string_view n : names)
        if (int layer = NameToLayer(n); layer >= 0)
            mask |= 1u << layer;
    return static_cast<int>(mask);
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= kLayerCount)
        throw std::out_of_range("layer index out of range: " + std::to_string(layer));
    Names()[static_cast<size_t>(layer)] = std::move(name);
}

void LayerMask::ResetLayerNames() {
    Names() = Defaults();
}

} // namespace engine
