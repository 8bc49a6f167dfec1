#include "engine/core/Object.h"

#include <vector>

namespace engine {

struct SlotTable {
    std::vector<Object::IdSlot> slots;
    std::vector<uint32_t> freeList;
    size_t live = 0;

    void Publish() {
        Object::slots_ = slots.data();
        Object::slotCount_ = slots.size();
    }
};

namespace {
// Never destroyed: objects that outlive the end of main() still resolve and unregister.
SlotTable& Table() {
    static SlotTable* table = new SlotTable;
    return *table;
}
} // namespace

Object::Object() {
    auto& t = Table();
    uint32_t index;
    if (!t.freeList.empty()) {
        index = t.freeList.back();
        t.freeList.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back({});
        t.Publish();
    }
    t.slots[index].object = this;
    id_ = {index, t.slots[index].generation};
    ++t.live;
}

Object::~Object() {
    auto& t = Table();
    IdSlot& s = t.slots[id_.index];
    s.object = nullptr;
    ++s.generation; // every old reference to this slot now reads null
    t.freeList.push_back(id_.index);
    --t.live;
}

size_t Object::LiveCount() {
    return Table().live;
}

} // namespace engine
