#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// A set of layers as a bit mask, and the table of the 32 layer names. The table starts with the usual
// built-in names (0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI"); the game's own
// layers are named by its set-up.
struct LayerMask {
    static constexpr int kLayerCount = 32;

    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int mask) : value(mask) {}
    constexpr operator int() const { return value; }

    // The layer index of a name, or -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    // The name of a layer; empty for an unnamed layer or an index outside 0..31.
    static std::string LayerToName(int layer);
    // The mask of the named layers; names that are not layers add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
    template <typename... Names> static int GetMask(Names... names) {
        return GetMask({std::string_view(names)...});
    }
    // Names a layer (an empty name clears it). Throws std::out_of_range for an index outside 0..31.
    static void SetLayerName(int layer, std::string name);
    // Back to the built-in names only.
    static void ResetLayerNames();
};

} // namespace engine
