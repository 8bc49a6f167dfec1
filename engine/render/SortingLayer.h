#pragma once
#include <string>
#include <vector>

namespace engine {

// The ordered table of sorting layers: renderers on a later layer draw over those on an earlier one.
// "Default" is always present; a table set without it gets it at the front.
class SortingLayer {
public:
    static constexpr const char* kDefault = "Default";

    static void SetLayers(std::vector<std::string> names);
    static const std::vector<std::string>& layers();
    // Draw order of the layer (0 for the first); unknown names sort as "Default".
    static int GetLayerValueFromName(const std::string& name);
    static bool Exists(const std::string& name);
};

} // namespace engine
