#pragma once
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "game/app/Listener.h"

namespace Core::Events {

using ListenerList = std::vector<std::shared_ptr<Listener>>;

// The cursor of one dispatch over one event type's listeners: it walks the live list until a listener is
// added meanwhile, then a private copy, so that removals never skip or repeat a listener and additions wait
// for the next dispatch.
class DispatchIterator {
public:
    explicit DispatchIterator(std::shared_ptr<ListenerList> live) : list(std::move(live)) {}

    bool Active() const { return active; }
    void SetActive(bool value) { active = value; }

    // A listener is about to be added to the live list.
    void OnAdding() {
        if (active && !isCopy) {
            list = std::make_shared<ListenerList>(*list);
            isCopy = true;
        }
    }

    // The listener at live position p is about to be removed from the live list.
    void OnRemoving(std::int32_t p, const std::shared_ptr<Listener>& removed) {
        if (!active)
            return;
        if (!isCopy) {
            if (index > p)
                --index;
            return;
        }
        const auto found = std::find(list->begin(), list->end(), removed);
        if (found == list->end())
            return;
        const auto position = static_cast<std::int32_t>(found - list->begin());
        list->erase(found);
        if (position < index)
            --index;
    }

    void Reset(std::shared_ptr<ListenerList> live) {
        list = std::move(live);
        index = 0;
        isCopy = false;
    }

    std::shared_ptr<ListenerList> list;
    std::int32_t index = 0;
    bool isCopy = false;

private:
    bool active = false;
};

} // namespace Core::Events
