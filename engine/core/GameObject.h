#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;
class World;

// A scene object: name, tag, layer, active flag, a transform and components. Owned by its world.
class GameObject final : public Object {
public:
    // A new object in the active scene of the current world.
    static GameObject* Create(const std::string& name = "GameObject");
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) {
        tag_ = std::move(tag);
        ++tagEpoch_;
    }
    // Counts tag changes anywhere, for answers kept while no tag has changed (the main camera).
    static uint64_t tagEpoch() { return tagEpoch_; }
    bool CompareTag(const std::string& tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    // Asked for every behaviour in every frame phase, so it is kept up to date where it changes (an
    // activation or a re-parenting) rather than worked out when asked.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }
    World* world() const { return world_; }
    // True from Destroy until the object is removed at the end of the frame.
    bool IsDestroying() const { return destroying_; }

    template <typename T, typename... Args> T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    template <typename T> T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get()); t)
                return t;
        return nullptr;
    }
    template <typename T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get()); t)
                out.push_back(t);
        return out;
    }
    // Depth first, this object first; inactive objects only when asked.
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy())
            return nullptr;
        if (T* t = GetComponent<T>())
            return t;
        for (Transform* child : transform_->children())
            if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive))
                return t;
        return nullptr;
    }
    template <typename T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <typename T> T* GetComponentInParent() const {
        for (const GameObject* o = this; o;
             o = o->transform_->parent() ? o->transform_->parent()->gameObject() : nullptr)
            if (T* t = o->GetComponent<T>())
                return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Whether this object or one below it is a user-interface object.
    bool ContainsUi() const;
    // Whether a component of this object takes pointer hits, or one of an object below it.
    bool TakesPointerHits() const;
    bool ContainsPointerHits() const;

    // Delivers a named message to every behaviour of this object; true when one of them handled it.
    bool SendMessage(const std::string& method, const std::string& arg = {});

    // The first active object with this name in a loaded scene; a path "a/b" finds child b of root a.
    static GameObject* Find(const std::string& nameOrPath);

private:
    friend class World;
    friend class Transform;
    friend class Behaviour;
    GameObject(World* world, Scene* scene, std::string name);
    void Attach(std::unique_ptr<Component> component);
    template <typename T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy())
            return;
        for (T* t : GetComponents<T>())
            out.push_back(t);
        for (Transform* child : transform_->children())
            child->gameObject()->CollectInChildren<T>(out, includeInactive);
    }
    // Delivers enable/disable (and first Awake) to this subtree after an activation change.
    void PropagateActivation(bool nowActive);

    // Works activeInHierarchy out again after this object's own switch or parent changed, and for the
    // children whose answer follows from it.
    void RefreshActiveInHierarchy();

public:
    // Counts changes that may change what a resting pointer is over: a user-interface object added,
    // destroyed, switched on or off, re-parented or re-ordered, one that takes pointer hits (or holds
    // one that does) moved or resized, or one of its components switched on or off or changed in what
    // takes pointer hits. It lets the event system skip the hit test while the pointer rests and
    // nothing changed.
    static void UiChanged() { ++uiEpoch_; }
    static uint64_t uiEpoch() { return uiEpoch_; }

private:
    static inline uint64_t uiEpoch_ = 1;
    static inline uint64_t tagEpoch_ = 1;

    World* world_;
    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool destroying_ = false;
    // activeSelf_ of this object and of every ancestor; a new object has no parent.
    bool activeInHierarchy_ = true;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

template <typename T> T* Component::GetComponent() const {
    return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}
template <typename T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_ ? gameObject_->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <typename T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_ ? gameObject_->GetComponentsInChildren<T>(includeInactive) : std::vector<T*>{};
}
template <typename T> T* Component::GetComponentInParent() const {
    return gameObject_ ? gameObject_->GetComponentInParent<T>() : nullptr;
}

} // namespace engine
