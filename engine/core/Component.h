#pragma once
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;

// Something attached to a game object. Owned by its object.
class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject* gameObject() const { return gameObject_; }
    // Kept from the object at attachment (an object's transform never changes): read inline, since units
    // ask for their own and each other's transforms many times a frame.
    Transform* transform() const { return transform_; }
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& tag) const;

    template <typename T> T* GetComponent() const;
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <typename T> T* GetComponentInParent() const;

    // Called by the template layer once the authored fields of an instantiated component are set (before
    // any creation callback), for components whose fields stand for more state than themselves.
    virtual void OnFieldsLoaded() {}
    // Called once the component is on its object, before any creation callback.
    virtual void OnAttached() {}
    // Whether a pointer's hit test can stop on this component (a graphic that is a raycast target).
    virtual bool TakesPointerHits() const { return false; }
    // The component's own class, kept at attachment.
    const std::type_info* exactType() const { return exactType_; }

protected:
    friend class GameObject;
    friend class World;
    GameObject* gameObject_ = nullptr;
    Transform* transform_ = nullptr;
    const std::type_info* exactType_ = nullptr;
};

// The component as a T, or null. A component of exactly that class is known by the class kept at attachment,
// and a final class can be nothing else, so a mismatch there needs no checked cast: lookups of the interface
// classes up every parent chain each frame spent a large share of a frame in the checked cast's name
// compares.
template <typename T> T* ComponentCast(Component* c) {
    if constexpr (std::is_base_of_v<Component, T>) {
        if (c->exactType() == &typeid(T))
            return static_cast<T*>(c);
        if constexpr (std::is_final_v<T>)
            return nullptr;
    }
    // An interface a component may implement, or a class others derive from.
    return dynamic_cast<T*>(c);
}

// A component with the engine's callbacks. Order within one frame: see World.
class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Routines started here belong to this behaviour: they stop when it is destroyed or its object
    // deactivated.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    // The routine started here with this handle has neither ended nor been stopped.
    bool IsCoroutineRunning(RoutineHandle handle) const;
    void StopAllCoroutines();

    // Called by the engine.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The world stops calling Update and LateUpdate on a behaviour whose type leaves them as they are here
    // (most behaviours do): the base versions report themselves. An override must therefore not call
    // Behaviour::Update() or Behaviour::LateUpdate() (they do nothing).
    virtual void Update() { baseUpdateReached_ = this; }
    virtual void LateUpdate() { baseLateUpdateReached_ = this; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}
    // A named message for this object (host answers, animation events). True when the behaviour handled it.
    virtual bool OnMessage(const std::string& /*method*/, const std::string& /*arg*/) { return false; }

private:
    friend class GameObject;
    friend class World;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableDelivered_ = false; // OnEnable was called and OnDisable not yet
    bool destroyed_ = false;
    static inline const Behaviour* baseUpdateReached_ = nullptr;
    static inline const Behaviour* baseLateUpdateReached_ = nullptr;
};

} // namespace engine
