#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>

namespace engine {

// Identity of a live engine object: a slot index plus the slot's generation. A destroyed object's id never
// resolves again, even when its slot is reused.
struct ObjectId {
    uint32_t index = UINT32_MAX;
    uint32_t generation = 0;
    bool operator==(const ObjectId&) const = default;
    bool valid() const { return index != UINT32_MAX; }
};

// Base of game objects and components: registers itself in the slot table for weak references.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId id() const { return id_; }
    int GetInstanceID() const { return static_cast<int>(id_.index) + 1; }

    // The live object behind an id, or nullptr once it has been destroyed. Inline: every weak reference
    // goes through it, many thousand times a frame.
    static Object* Resolve(ObjectId id) {
        if (id.index >= slotCount_)
            return nullptr;
        const IdSlot& s = slots_[id.index];
        return s.generation == id.generation ? s.object : nullptr;
    }
    static size_t LiveCount();

private:
    struct IdSlot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    friend struct SlotTable;
    // The slot table's storage, kept in step by the constructor.
    static inline const IdSlot* slots_ = nullptr;
    static inline size_t slotCount_ = 0;

    ObjectId id_;
};

// Weak reference to an engine object. It reads null once the object is destroyed ("a destroyed object is
// null").
template <typename T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : id_(p ? static_cast<const Object*>(p)->id() : ObjectId{}) {}

    T* get() const {
        Object* o = Object::Resolve(id_);
        return o ? static_cast<T*>(o) : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    ObjectId id() const { return id_; }
    void Reset() { id_ = {}; }

    template <typename U> Ref<U> As() const { return Ref<U>(dynamic_cast<U*>(get())); }

private:
    ObjectId id_;
};

} // namespace engine
