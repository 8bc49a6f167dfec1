#pragma once
#include <utility>

#include "game/app/AppEvent.h"
#include "game/app/AppEventType.h"
#include "game/app/IEventDispatcher.h"
#include "game/app/MultiValue.h"

namespace Core {

// Raising an event in one call: no value, one value, or two to five values wrapped in the MultiValue of that
// arity, in argument order.
struct EventDispatcherExtension {
    static void DispatchEvent(Events::IEventDispatcher& dispatcher, Events::AppEventType type) {
        dispatcher.DispatchEvent(Events::AppEvent(type));
    }

    template <typename T>
    static void DispatchEvent(Events::IEventDispatcher& dispatcher, Events::AppEventType type, T&& value) {
        dispatcher.DispatchEvent(Events::AppEvent::Create(type, std::forward<T>(value)));
    }

    template <typename T1, typename T2, typename... Rest>
    requires(sizeof...(Rest) <= 3) static void DispatchEvent(Events::IEventDispatcher& dispatcher,
                                                             Events::AppEventType type, T1&& v1, T2&& v2,
                                                             Rest&&... rest) {
        dispatcher.DispatchEvent(
            Events::AppEvent::Create(type, MultiValue<>::Create(std::forward<T1>(v1), std::forward<T2>(v2),
                                                                std::forward<Rest>(rest)...)));
    }
};

} // namespace Core
