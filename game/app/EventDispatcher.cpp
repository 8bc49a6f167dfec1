#include "game/app/EventDispatcher.h"

#include <algorithm>

namespace Core::Events {

void EventDispatcher::AddEventListener(AppEventType type, EventListener listener, std::int32_t priority) {
    if (!listener)
        return;
    if (!eventMap) {
        eventMap = std::make_unique<std::map<AppEventType, std::shared_ptr<ListenerList>>>();
        iterators = std::make_unique<std::map<AppEventType, Iterators>>();
    }
    auto entry = std::make_shared<Listener>(std::move(listener), priority);
    const auto found = eventMap->find(type);
    if (found == eventMap->end() || !found->second) {
        auto list = std::make_shared<ListenerList>(ListenerList{entry});
        (*eventMap)[type] = list;
        (*iterators)[type] = Iterators{std::make_shared<DispatchIterator>(list)};
        return;
    }
    ListenerList& list = *found->second;
    for (const auto& existing : list) {
        if (existing && existing->Match(entry->Callback()))
            return; // the first subscription keeps its priority and place
    }
    for (const auto& iterator : (*iterators)[type])
        iterator->OnAdding();
    const auto before =
        std::find_if(list.begin(), list.end(), [priority](const std::shared_ptr<Listener>& l) {
            return l && l->Priority() < priority;
        });
    list.insert(before, std::move(entry));
}

void EventDispatcher::RemoveEventListener(AppEventType type, const EventListener& listener) {
    if (!eventMap)
        return;
    const auto found = eventMap->find(type);
    if (found == eventMap->end() || !found->second)
        return;
    const std::shared_ptr<ListenerList> live = found->second; // kept alive while the type is erased
    const Iterators& its = (*iterators)[type];
    auto removeAt = [&](size_t p) {
        for (const auto& iterator : its)
            iterator->OnRemoving(static_cast<std::int32_t>(p), (*live)[p]);
        live->erase(live->begin() + static_cast<std::ptrdiff_t>(p));
    };
    if (listener) {
        for (size_t p = 0; p < live->size(); ++p) {
            if ((*live)[p] && (*live)[p]->Match(listener)) {
                removeAt(p);
                break;
            }
        }
    } else {
        for (size_t p = live->size(); p-- > 0;)
            removeAt(p);
    }
    if (live->empty())
        EraseType(type);
}

void EventDispatcher::EraseType(AppEventType type) {
    eventMap->erase(type);
    iterators->erase(type);
    if (eventMap->empty()) {
        eventMap.reset();
        iterators.reset();
    }
}

void EventDispatcher::RemoveAllEventListeners() {
    // A dispatch under way keeps the list and iterator it holds.
    eventMap.reset();
    iterators.reset();
}

bool EventDispatcher::HasListener(AppEventType type) const {
    return eventMap && eventMap->count(type) != 0;
}

void EventDispatcher::DispatchEvent(AppEvent& evt) {
    if (!eventMap)
        return;
    const AppEventType type = evt.Type();
    const auto found = eventMap->find(type);
    if (found == eventMap->end())
        return;
    if (!evt.Target() && targetDispatcher)
        evt.SetTarget(this);

    Iterators& its = (*iterators)[type];
    std::shared_ptr<DispatchIterator> iterator = its.front();
    if (iterator->Active()) {
        // A dispatch of this type is running further up the stack: this one gets its own cursor.
        iterator = std::make_shared<DispatchIterator>(found->second);
        its.push_back(iterator);
    }
    iterator->SetActive(true);

    // Also runs when a listener throws, so the dispatcher is not left with a cursor that looks busy.
    struct Finish {
        EventDispatcher& dispatcher;
        AppEventType type;
        const std::shared_ptr<DispatchIterator>& iterator;
        ~Finish() { dispatcher.FinishDispatch(type, iterator); }
    } finish{*this, type, iterator};

    while (iterator->index < static_cast<std::int32_t>(iterator->list->size())) {
        // Held here: the listener may remove itself while it runs.
        const std::shared_ptr<Listener> entry = (*iterator->list)[static_cast<size_t>(iterator->index)];
        ++iterator->index;
        if (entry)
            entry->Callback()(evt);
        if (evt.IsCancelNow())
            break;
    }
}

void EventDispatcher::FinishDispatch(AppEventType type, const std::shared_ptr<DispatchIterator>& iterator) {
    iterator->SetActive(false);
    // The type may have lost its last listener, or every listener may have been dropped, meanwhile; then
    // this cursor belongs to nobody any more.
    if (!iterators)
        return;
    const auto found = iterators->find(type);
    if (found == iterators->end())
        return;
    Iterators& its = found->second;
    if (!its.empty() && its.front() == iterator) {
        iterator->Reset((*eventMap)[type]);
        return;
    }
    std::erase(its, iterator);
}

} // namespace Core::Events
