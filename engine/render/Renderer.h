#pragma once
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/SortingLayer.h"

namespace engine {

template <typename C> class TypeBuilder;

// What every drawn component shares: whether it draws, where it sorts and the material it draws with.
// Renderers on a later sorting layer draw over earlier ones; within a layer, higher orders draw on top.
class Renderer : public Component {
public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    // Drawn this frame: enabled on an active object.
    bool isVisible() const;

    const std::string& sortingLayerName() const { return sortingLayerName_; }
    void SetSortingLayerName(std::string name) { sortingLayerName_ = std::move(name); }
    int sortingLayerValue() const { return SortingLayer::GetLayerValueFromName(sortingLayerName_); }
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    // The shared material (changes show on every renderer that uses it).
    const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
    void SetSharedMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }
    // This renderer's own material: the shared one is copied on first use, so changes stay here.
    Material* material();
    void SetMaterial(std::shared_ptr<Material> material) { SetSharedMaterial(std::move(material)); }

    static void Reflect(TypeBuilder<Renderer>& t);

private:
    bool enabled_ = true;
    std::string sortingLayerName_ = SortingLayer::kDefault;
    int sortingOrder_ = 0;
    std::shared_ptr<Material> material_;
    bool ownMaterial_ = false;
};

} // namespace engine
