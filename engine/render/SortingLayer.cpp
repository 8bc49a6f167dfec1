/*
 * Keeps one process-wide list of layer names, where a name's index is its draw order. Replacing
 * the list changes the values later lookups return, so they are not stable identifiers.
 */
#include "engine/render/SortingLayer.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<std::string>& Table() {
    static std::vector<std::string> table{"Background", SortingLayer::kDefault, "Units", "Effects", "UI"};
    return table;
}
} // namespace

// Empty names and repeats are dropped, the first occurrence keeping its place: {"A", "", "B", "A"}
// becomes {"Default", "A", "B"}.
void SortingLayer::SetLayers(std::vector<std::string> names) {
    std::vector<std::string> unique;
    for (auto& n : names)
        if (!n.empty() && std::find(unique.begin(), unique.end(), n) == unique.end())
            unique.push_back(std::move(n));
    if (std::find(unique.begin(), unique.end(), kDefault) == unique.end())
        unique.insert(unique.begin(), kDefault);
    Table() = std::move(unique);
}

const std::vector<std::string>& SortingLayer::layers() {
    return Table();
}

int SortingLayer::GetLayerValueFromName(const std::string& name) {
    const auto& t = Table();
    auto it = std::find(t.begin(), t.end(), name);
    // SetLayers guarantees this second search succeeds. With the initial table, "Units" gives 2
    // and an unknown name gives 1.
    if (it == t.end())
        it = std::find(t.begin(), t.end(), kDefault);
    return static_cast<int>(it - t.begin());
}

bool SortingLayer::Exists(const std::string& name) {
    const auto& t = Table();
    return std::find(t.begin(), t.end(), name) != t.end();
}

} // namespace engine
