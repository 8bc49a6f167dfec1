#include "engine/render/Material.h"

#include <map>

namespace engine {

namespace {
// Kept for the whole process, so no material is destroyed after the engine's object table at exit.
std::map<std::string, std::shared_ptr<Material>>& Library() {
    static auto* library = new std::map<std::string, std::shared_ptr<Material>>();
    return *library;
}
} // namespace

std::shared_ptr<Material> Material::Clone() const {
    auto copy = std::make_shared<Material>(name_, shader_, tint_);
    copy->keywords_ = keywords_;
    return copy;
}

std::shared_ptr<Material> Material::Named(const std::string& name) {
    auto& lib = Library();
    auto it = lib.find(name);
    if (it != lib.end())
        return it->second;
    auto material = std::make_shared<Material>(name);
    lib.emplace(name, material);
    return material;
}

void Material::Register(std::shared_ptr<Material> material) {
    if (material)
        Library()[material->name()] = std::move(material);
}

void Material::ClearNamed() {
    Library().clear();
}

} // namespace engine
