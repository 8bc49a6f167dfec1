#pragma once
#include <any>
#include <optional>
#include <utility>

#include "game/app/AppEventType.h"
#include "game/app/MultiValue.h"

namespace Core::Events {

class IEventDispatcher;

// One event per dispatch. The payload is read back as exactly the type it was made with: an event made with
// a Hero* is not read as SoldierBase* (make it with the pointer type the listeners expect).
class AppEvent {
public:
    explicit AppEvent(AppEventType type) : type(type) {}

    template <typename T> static AppEvent Create(AppEventType type, T&& value) {
        AppEvent evt(type);
        evt.value = Core::detail::StoredType<T>(std::forward<T>(value));
        return evt;
    }

    // Nothing for an empty payload; another type throws std::bad_cast (std::bad_any_cast).
    template <typename T> std::optional<T> GetValue() const {
        if (!value.has_value())
            return std::nullopt;
        return std::any_cast<T>(value);
    }

    // A new event of the same type, without value or flags.
    AppEvent Clone() const { return AppEvent(type); }

    // The listeners after the current one are not called.
    void StopPropagation() { isCancelNow = true; }

    AppEventType Type() const { return type; }
    bool IsCancelNow() const { return isCancelNow; }
    // The dispatcher the event went through (only dispatchers made with a target set it).
    IEventDispatcher* Target() const { return target; }
    void SetTarget(IEventDispatcher* dispatcher) { target = dispatcher; }

    std::any value;

private:
    AppEventType type;
    bool isCancelNow = false;
    IEventDispatcher* target = nullptr;
};

} // namespace Core::Events
