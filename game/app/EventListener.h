#pragma once
#include <concepts>
#include <cstddef>
#include <functional>
#include <type_traits>

#include "engine/core/Event.h"
#include "game/app/AppEvent.h"

namespace Core::Events {

// A listener of the event bus. Two listeners are the same when they call the same method on the same object
// (so a newly made EventListener(this, &Gate::OnSoldierDie) removes the subscription made earlier), or the
// same free function; a lambda is only ever the same as copies of the EventListener made from it.
class EventListener {
public:
    EventListener() = default;
    EventListener(std::nullptr_t) {}

    template <typename C, typename M>
    requires std::is_member_function_pointer_v<M> EventListener(C* obj, M method) {
        if (obj && method) {
            fn = [obj, method](AppEvent& evt) { std::invoke(method, obj, evt); };
            identity = engine::CallableIdentity::Method(static_cast<const C*>(obj), method);
        }
    }

    EventListener(void (*function)(AppEvent&)) {
        if (function) {
            fn = function;
            identity = engine::CallableIdentity::Function(function);
        }
    }

    template <typename F>
    requires(!std::same_as<std::decay_t<F>, EventListener> && !std::is_pointer_v<std::decay_t<F>> &&
             !std::same_as<std::decay_t<F>, std::nullptr_t> && std::invocable<F&, AppEvent&>)
        EventListener(F callable)
        : fn(std::move(callable)), identity(engine::CallableIdentity::Unique()) {
        if (!fn)
            identity = {};
    }

    explicit operator bool() const { return static_cast<bool>(fn); }
    void operator()(AppEvent& evt) const { fn(evt); }
    bool operator==(const EventListener& other) const { return identity == other.identity; }

private:
    std::function<void(AppEvent&)> fn;
    engine::CallableIdentity identity;
};

} // namespace Core::Events
