#pragma once
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/template/Template.h"
#include "engine/template/TemplateRef.h"

namespace engine {

// The engine's instantiate calls as game code writes them. Each makes a copy of a template's tree (see
// Template::Instantiate) and returns its root, or null when the template is missing or malformed (the
// reason is logged).
GameObject* Instantiate(const Template& original, Transform* parent = nullptr,
                        bool worldPositionStays = false);
GameObject* Instantiate(const std::shared_ptr<const Template>& original, Transform* parent = nullptr,
                        bool worldPositionStays = false);
GameObject* Instantiate(const TemplateRef& original, Transform* parent = nullptr,
                        bool worldPositionStays = false);
GameObject* Instantiate(const std::string& templatePath, Transform* parent = nullptr,
                        bool worldPositionStays = false);
GameObject* Instantiate(const TemplateRef& original, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);

namespace detail {
void DiscardInstance(GameObject* root, const std::string& wanted);
std::string ReadableName(const std::type_info& type);
} // namespace detail

template <typename T> T* RootComponentOrDiscard(GameObject* root) {
    if (T* t = root->GetComponent<T>())
        return t;
    detail::DiscardInstance(root, detail::ReadableName(typeid(T)));
    return nullptr;
}

// The same, returning the root's component T; a template whose root has no T makes nothing.
template <typename T, typename Original>
T* InstantiateAs(const Original& original, Transform* parent = nullptr, bool worldPositionStays = false) {
    GameObject* root = Instantiate(original, parent, worldPositionStays);
    return root ? RootComponentOrDiscard<T>(root) : nullptr;
}

} // namespace engine
