/*
 * Decides whether a renderer draws and gives it a private material on demand, leaving the shared
 * one untouched.
 */
#include "engine/render/Renderer.h"

#include "engine/core/GameObject.h"
#include "engine/template/TypeRegistry.h"

namespace engine {

bool Renderer::isVisible() const {
    return enabled_ && gameObject() && gameObject()->activeInHierarchy();
}

// Clones the current material, or makes one named "Default" if none is set; ownMaterial_ then
// stops later calls from cloning again.
Material* Renderer::material() {
    if (!ownMaterial_) {
        material_ = material_ ? material_->Clone() : std::make_shared<Material>("Default");
        ownMaterial_ = true;
    }
    return material_.get();
}

void Renderer::Reflect(TypeBuilder<Renderer>& t) {
    t.Field("enabled", &Renderer::enabled_)
        .Field("sortingLayerName", &Renderer::sortingLayerName_)
        .Field("sortingOrder", &Renderer::sortingOrder_)
        .Field("material", &Renderer::material_);
}

} // namespace engine
