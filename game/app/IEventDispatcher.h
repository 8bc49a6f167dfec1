/*
 * Event bus contract whose non-virtual overloads turn temporaries and object-method pairs into
 * calls on the pure virtuals. An override hides same-named overloads, so EventDispatcher restates
 * them with using-declarations.
 */
#pragma once
#include <cstdint>
#include <type_traits>

#include "game/app/AppEvent.h"
#include "game/app/EventListener.h"

namespace Core::Events {

class IEventDispatcher {
public:
    virtual ~IEventDispatcher() = default;

    virtual void AddEventListener(AppEventType type, EventListener listener, std::int32_t priority = 0) = 0;
    // An empty listener removes every listener of the type.
    virtual void RemoveEventListener(AppEventType type, const EventListener& listener) = 0;
    virtual void RemoveAllEventListeners() = 0;
    virtual void DispatchEvent(AppEvent& evt) = 0;
    virtual bool HasListener(AppEventType type) const = 0;

    // Once named, evt is an lvalue, so this picks the virtual overload instead of calling itself.
    void DispatchEvent(AppEvent&& evt) { DispatchEvent(evt); }

    // The usual subscription of a method: AddEventListener(type, this, &Gate::OnSoldierDie).
    template <typename C, typename M>
    requires std::is_member_function_pointer_v<M>
    void AddEventListener(AppEventType type, C* obj, M method, std::int32_t priority = 0) {
        AddEventListener(type, EventListener(obj, method), priority);
    }
    template <typename C, typename M>
    requires std::is_member_function_pointer_v<M>
    void RemoveEventListener(AppEventType type, C* obj, M method) {
        // A null obj or method makes an empty listener, which removes every listener of the type.
        RemoveEventListener(type, EventListener(obj, method));
    }
};

} // namespace Core::Events
