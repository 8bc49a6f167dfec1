/*
 * Holds an object's components and keeps its active state in step with its parents. SetActive
 * first refreshes the cached state of the whole affected subtree and only then delivers callbacks,
 * so a callback already sees the final state of every object below. Callbacks may change or
 * destroy things, so the delivering loops work on lists of Ref and check each entry again before
 * using it.
 */
#include "engine/core/GameObject.h"

#include <stdexcept>

#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(World* world, Scene* scene, std::string name)
    : world_(world), scene_(scene), name_(std::move(name)) {
    // The transform is wired up by hand, without Attach, and comes first in components_; Attach
    // relies on transform_ being set.
    auto t = std::make_unique<Transform>();
    transform_ = t.get();
    t->gameObject_ = this;
    t->transform_ = transform_;
    t->exactType_ = &typeid(Transform);
    components_.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Components go before the object itself, last added first.
    while (!components_.empty())
        components_.pop_back();
}

GameObject* GameObject::Create(const std::string& name) {
    World* w = World::Current();
    // Creating needs a world and throws without one, whereas Find just returns null.
    if (!w)
        throw std::logic_error("no world is running");
    return w->CreateGameObject(name);
}

void GameObject::RefreshActiveInHierarchy() {
    const Transform* parent = transform_->parent();
    const bool active = activeSelf_ && (!parent || parent->gameObject()->activeInHierarchy_);
    // Every other object's answer is already right, so a subtree whose root did not change is left alone.
    if (active == activeInHierarchy_)
        return;
    activeInHierarchy_ = active;
    for (Transform* child : transform_->children())
        child->gameObject()->RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active)
        return;
    // Under an inactive parent, switching activeSelf_ on leaves the hierarchy state false before
    // and after, so no callbacks are delivered.
    bool was = activeInHierarchy();
    activeSelf_ = active;
    RefreshActiveInHierarchy();
    if (ContainsUi())
        UiChanged();
    bool now = activeInHierarchy();
    if (was != now)
        PropagateActivation(now);
}

void GameObject::PropagateActivation(bool nowActive) {
    std::vector<Ref<Behaviour>> behaviours;
    for (const auto& c : components_)
        if (auto* b = dynamic_cast<Behaviour*>(c.get()))
            behaviours.emplace_back(b);
    for (auto& ref : behaviours) {
        Behaviour* b = ref.get();
        if (!b || b->destroyed_)
            continue;
        if (nowActive) {
            world_->DeliverAwakeAndEnable(b);
        } else {
            world_->DeliverDisable(b);
            world_->routines().StopOwnedBy(b->id()); // deactivating an object stops its routines
        }
    }
    // Gathered only after this object's own callbacks have run, so children they added or removed
    // are taken into account.
    std::vector<Ref<GameObject>> children;
    for (Transform* t : transform_->children())
        children.emplace_back(t->gameObject());
    for (auto& c : children)
        if (GameObject* child = c.get();
            child && child->activeSelf_ && child->activeInHierarchy() == nowActive)
            child->PropagateActivation(nowActive);
}

// The back pointers must be set before OnAttached, and the behaviour registered before its
// callbacks are delivered. Those callbacks run inside this call if the world delivers them at
// once, so the component is already in the list by then.
void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->gameObject_ = this;
    raw->transform_ = transform_;
    raw->exactType_ = &typeid(*raw);
    components_.push_back(std::move(component));
    raw->OnAttached();
    if (transform_ && transform_->isUi())
        UiChanged();
    if (auto* b = dynamic_cast<Behaviour*>(raw)) {
        world_->RegisterBehaviour(b);
        world_->DeliverAwakeAndEnable(b);
    }
}

bool GameObject::ContainsUi() const {
    if (transform_->isUi())
        return true;
    for (Transform* child : transform_->children())
        if (child->gameObject()->ContainsUi())
            return true;
    return false;
}

bool GameObject::TakesPointerHits() const {
    for (const auto& c : components_)
        if (c->TakesPointerHits())
            return true;
    return false;
}

bool GameObject::ContainsPointerHits() const {
    if (TakesPointerHits())
        return true;
    for (Transform* child : transform_->children())
        if (child->gameObject()->ContainsPointerHits())
            return true;
    return false;
}

// Offers the message to every live behaviour on this object, not to its children.
bool GameObject::SendMessage(const std::string& method, const std::string& arg) {
    std::vector<Ref<Behaviour>> behaviours;
    for (const auto& c : components_)
        if (auto* b = dynamic_cast<Behaviour*>(c.get()))
            behaviours.emplace_back(b);
    bool handled = false;
    for (auto& ref : behaviours)
        if (Behaviour* b = ref.get(); b && !b->destroyed_)
            handled = b->OnMessage(method, arg) || handled;
    return handled;
}

GameObject* GameObject::Find(const std::string& nameOrPath) {
    World* w = World::Current();
    return w ? w->Find(nameOrPath) : nullptr;
}

} // namespace engine
