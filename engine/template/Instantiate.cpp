/*
 * Forwards the free instantiate calls to Template. The path and TemplateRef forms first obtain a
 * shared pointer, and a null one gives a null result, as the loading code has already dealt with
 * the failure.
 */
#include "engine/template/Instantiate.h"

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/template/TypeRegistry.h"

namespace engine {

GameObject* Instantiate(const Template& original, Transform* parent, bool worldPositionStays) {
    return original.Instantiate(parent, worldPositionStays);
}

GameObject* Instantiate(const std::shared_ptr<const Template>& original, Transform* parent,
                        bool worldPositionStays) {
    return original ? original->Instantiate(parent, worldPositionStays) : nullptr;
}

GameObject* Instantiate(const TemplateRef& original, Transform* parent, bool worldPositionStays) {
    return Instantiate(original.Get(), parent, worldPositionStays);
}

GameObject* Instantiate(const std::string& templatePath, Transform* parent, bool worldPositionStays) {
    return Instantiate(Template::Load(templatePath), parent, worldPositionStays);
}

GameObject* Instantiate(const TemplateRef& original, Vector3 position, Quaternion rotation,
                        Transform* parent) {
    // Holding the shared pointer keeps the template alive while its copy is being built.
    auto t = original.Get();
    return t ? t->Instantiate(position, rotation, parent) : nullptr;
}

namespace detail {
// Removes a copy that lacks the requested component. It is switched off before it is handed to
// Destroy; a root without a world is only switched off.
void DiscardInstance(GameObject* root, const std::string& wanted) {
    Log::Error("template copy " + root->name() + " has no " + wanted + " on its root; it is removed");
    root->SetActive(false);
    if (World* w = root->world())
        w->Destroy(root);
}

std::string ReadableName(const std::type_info& type) {
    return ReadableTypeName(type);
}
} // namespace detail

} // namespace engine
