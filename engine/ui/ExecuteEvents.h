#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

// Delivering events to handler components.
class ExecuteEvents {
public:
    // The handlers of type T on this object that may receive events (enabled, object active).
    template <typename T> static std::vector<T*> Handlers(GameObject* go) {
        std::vector<T*> out;
        if (!go || !go->activeInHierarchy() || go->IsDestroying())
            return out;
        for (const auto& c : go->components()) {
            auto* h = dynamic_cast<T*>(c.get());
            if (!h)
                continue;
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->enabled())
                continue;
            out.push_back(h);
        }
        return out;
    }

    template <typename T> static bool CanHandle(GameObject* go) { return !Handlers<T>(go).empty(); }

    // Calls fn(handler) on every handler of type T on the object; false when there was none. Handlers are
    // collected first and checked again before each call, so one may destroy or disable another.
    template <typename T, typename Fn> static bool Execute(GameObject* go, Fn&& fn) {
        auto handlers = Handlers<T>(go);
        if (handlers.empty())
            return false;
        std::vector<Ref<Component>> refs;
        for (T* h : handlers)
            refs.emplace_back(dynamic_cast<Component*>(h));
        for (auto& r : refs) {
            Component* c = r.get();
            if (!c)
                continue;
            if (auto* b = dynamic_cast<Behaviour*>(c); b && !b->isActiveAndEnabled())
                continue;
            fn(*dynamic_cast<T*>(c));
        }
        return true;
    }

    // The first object from go upwards with a handler of type T, or nullptr.
    template <typename T> static GameObject* GetEventHandler(GameObject* go) {
        for (GameObject* o = go; o; o = Parent(o))
            if (CanHandle<T>(o))
                return o;
        return nullptr;
    }

    // Executes on the first object from go upwards that handles T; returns it, or nullptr.
    template <typename T, typename Fn> static GameObject* ExecuteHierarchy(GameObject* go, Fn&& fn) {
        GameObject* target = GetEventHandler<T>(go);
        if (target)
            Execute<T>(target, fn);
        return target;
    }

    static GameObject* Parent(GameObject* o) {
        Transform* p = o ? o->transform()->parent() : nullptr;
        return p ? p->gameObject() : nullptr;
    }
};

} // namespace engine
