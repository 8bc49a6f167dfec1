#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "game/app/AppEvent.h"
#include "game/app/AppEventType.h"
#include "game/app/DispatchIterator.h"
#include "game/app/EventListener.h"
#include "game/app/IEventDispatcher.h"
#include "game/app/Listener.h"

namespace Core::Events {

// Synchronous publish and subscribe by event type. Listeners are called by priority (higher first, equal
// ones in subscription order) and may add, remove and dispatch, also of the type being dispatched:
// a listener added during a dispatch waits for the next one, a removed one is not called again, and no other
// listener is skipped or called twice.
class EventDispatcher : public IEventDispatcher {
public:
    EventDispatcher() = default;
    // A dispatcher made with a target stamps itself as the Target of the events it carries.
    explicit EventDispatcher(IEventDispatcher* target) : targetDispatcher(target) {}
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    using IEventDispatcher::AddEventListener;
    using IEventDispatcher::DispatchEvent;
    using IEventDispatcher::RemoveEventListener;

    void AddEventListener(AppEventType type, EventListener listener, std::int32_t priority = 0) override;
    void RemoveEventListener(AppEventType type, const EventListener& listener) override;
    void RemoveAllEventListeners() override;
    void DispatchEvent(AppEvent& evt) override;
    bool HasListener(AppEventType type) const override;

private:
    using Iterators = std::vector<std::shared_ptr<DispatchIterator>>;

    void EraseType(AppEventType type);
    void FinishDispatch(AppEventType type, const std::shared_ptr<DispatchIterator>& iterator);

    std::unique_ptr<std::map<AppEventType, std::shared_ptr<ListenerList>>> eventMap;
    std::unique_ptr<std::map<AppEventType, Iterators>> iterators;
    IEventDispatcher* targetDispatcher = nullptr;
};

} // namespace Core::Events
