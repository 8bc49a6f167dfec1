#pragma once
#include <cstdint>
#include <utility>

#include "game/app/EventListener.h"

namespace Core::Events {

// One subscription: a callback and its priority (higher is called first).
class Listener {
public:
    Listener(EventListener callback, std::int32_t priority)
        : callback(std::move(callback)), priority(priority) {}

    const EventListener& Callback() const { return callback; }
    std::int32_t Priority() const { return priority; }
    bool Match(const EventListener& other) const { return callback == other; }

private:
    EventListener callback;
    std::int32_t priority;
};

} // namespace Core::Events
