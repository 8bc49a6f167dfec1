#pragma once
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <utility>

namespace Tessel::Bind {

// An object held by the registry: a shared pointer without its static type, plus the type it was stored as.
// It hands the object back as that type or as any public base of it; any other type is an invalid cast.
class BoundObject {
public:
    BoundObject() = default;
    BoundObject(std::nullptr_t) {}

    template <typename T>
    BoundObject(std::shared_ptr<T> object)
        : type(object ? std::type_index(typeid(T)) : std::type_index(typeid(void))),
          throwAs(object ? &ThrowAs<T> : nullptr),
          ptr(std::const_pointer_cast<void>(std::static_pointer_cast<const void>(std::move(object)))) {}

    explicit operator bool() const { return ptr != nullptr; }
    // The type the object was stored as (void for nothing).
    std::type_index Type() const { return type; }
    const std::shared_ptr<void>& Ptr() const { return ptr; }

    // Nothing stays nothing; an object that is neither a K nor derived from K throws std::bad_cast.
    template <typename K> std::shared_ptr<K> As() const {
        if (!ptr)
            return nullptr;
        if (type == typeid(K))
            return std::shared_ptr<K>(ptr, static_cast<K*>(ptr.get()));
        // A thrown pointer is caught by a handler for any public unambiguous base, which is the only portable
        // way to convert a pointer whose static type is known only where it was stored.
        try {
            throwAs(ptr.get());
        } catch (K* base) {
            return std::shared_ptr<K>(ptr, base);
        } catch (...) {
        }
        throw std::bad_cast();
    }

    bool operator==(const BoundObject& other) const { return ptr == other.ptr; }

private:
    template <typename T> [[noreturn]] static void ThrowAs(void* p) { throw static_cast<T*>(p); }

    std::type_index type = typeid(void);
    void (*throwAs)(void*) = nullptr;
    std::shared_ptr<void> ptr;
};

} // namespace Tessel::Bind
