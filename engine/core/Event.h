#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace engine {

// Who a callback is, so that a callback made again for the same method on the same object is recognised
// as the one subscribed earlier. Plain callables have no such identity and get an empty one.
class CallableIdentity {
public:
    CallableIdentity() = default;

    // The member function method of object obj.
    template <typename C, typename M>
    requires std::is_member_function_pointer_v<M>
    static CallableIdentity Method(const C* obj, M method) {
        static_assert(sizeof(M) <= kMaxBytes, "member function pointer larger than expected");
        CallableIdentity id;
        id.object = obj;
        id.kind = &typeid(M);
        std::memcpy(id.bytes.data(), &method, sizeof(M));
        return id;
    }

    // A free function, by its address.
    template <typename R, typename... A> static CallableIdentity Function(R (*fn)(A...)) {
        CallableIdentity id;
        id.kind = &typeid(fn);
        std::memcpy(id.bytes.data(), &fn, sizeof(fn));
        return id;
    }

    // A fresh identity that only its copies share (for lambdas and other callables).
    static CallableIdentity Unique() {
        static std::atomic<std::uint64_t> next{0};
        CallableIdentity id;
        id.serial = ++next;
        return id;
    }

    bool Empty() const { return kind == nullptr && serial == 0; }
    const void* Object() const { return object; }

    bool operator==(const CallableIdentity& other) const {
        if (Empty() || other.Empty())
            return false;
        return object == other.object && serial == other.serial && bytes == other.bytes &&
               (kind == other.kind || (kind && other.kind && *kind == *other.kind));
    }

private:
    static constexpr size_t kMaxBytes = 2 * sizeof(void*);

    const void* object = nullptr;
    const std::type_info* kind = nullptr;
    std::array<unsigned char, kMaxBytes> bytes{};
    std::uint64_t serial = 0;
};

// What Event::Subscribe hands back; Unsubscribe(token) removes exactly that subscription.
struct EventToken {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const EventToken&) const = default;
};

// A callback slot with any number of subscribers, called in subscription order. Subscribing or unsubscribing
// from inside a call is safe: each call walks the subscribers present when it began, and a subscriber removed
// meanwhile is skipped. The same method on the same object may be subscribed more than once; it is then
// called once per subscription, and Unsubscribe(obj, method) removes the latest.
template <typename... Args> class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event& other) { CopyFrom(other); }
    Event& operator=(const Event& other) {
        if (this != &other) {
            Clear();
            CopyFrom(other);
        }
        return *this;
    }
    Event(Event&&) noexcept = default;
    Event& operator=(Event&& other) noexcept {
        if (this != &other) {
            Clear();
            entries = std::move(other.entries);
        }
        return *this;
    }
    ~Event() { Clear(); }

    // An empty handler subscribes nothing and gives an empty token.
    EventToken Subscribe(Handler fn) {
        if (!fn)
            return {};
        return Add(std::move(fn), CallableIdentity::Unique());
    }

    template <typename R, typename... A> EventToken Subscribe(R (*fn)(A...)) {
        if (!fn)
            return {};
        return Add(Handler(fn), CallableIdentity::Function(fn));
    }

    // obj->method(args...); removable by the same object and method.
    template <typename C, typename M>
    requires std::is_member_function_pointer_v<M> EventToken Subscribe(C* obj, M method) {
        if (!obj || !method)
            return {};
        return Add([obj, method](Args... args) { std::invoke(method, obj, args...); },
                   CallableIdentity::Method(static_cast<const C*>(obj), method));
    }

    // True when the token's subscription was still there.
    bool Unsubscribe(EventToken token) {
        if (!token)
            return false;
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            if ((*it)->token == token) {
                Remove(it);
                return true;
            }
        }
        return false;
    }

    template <typename C, typename M>
    requires std::is_member_function_pointer_v<M>
    bool Unsubscribe(C* obj, M method) {
        return UnsubscribeIdentity(CallableIdentity::Method(static_cast<const C*>(obj), method));
    }

    template <typename R, typename... A> bool Unsubscribe(R (*fn)(A...)) {
        return UnsubscribeIdentity(CallableIdentity::Function(fn));
    }

    // Removes every subscription of obj, whatever the method.
    template <typename C> void UnsubscribeAll(const C* obj) {
        for (size_t i = entries.size(); i-- > 0;) {
            if (entries[i]->identity.Object() == obj)
                Remove(entries.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }

    template <typename C, typename M>
    requires std::is_member_function_pointer_v<M>
    bool Contains(C* obj, M method) const {
        const auto id = CallableIdentity::Method(static_cast<const C*>(obj), method);
        for (const auto& entry : entries) {
            if (entry->identity == id)
                return true;
        }
        return false;
    }

    void operator()(Args... args) const { Invoke(args...); }

    void Invoke(Args... args) const {
        if (entries.empty())
            return;
        // Walks a snapshot so the list may change underneath; touches nothing of *this while it walks, so a
        // subscriber may even destroy the event's owner.
        const auto snapshot = entries;
        for (const auto& entry : snapshot) {
            if (!entry->removed)
                entry->fn(args...);
        }
    }

    void Clear() {
        for (auto& entry : entries)
            entry->removed = true;
        entries.clear();
    }

    size_t Count() const { return entries.size(); }
    bool Empty() const { return entries.empty(); }

private:
    struct Entry {
        EventToken token;
        CallableIdentity identity;
        Handler fn;
        bool removed = false;
    };

    static std::uint64_t NextToken() {
        static std::atomic<std::uint64_t> next{0};
        return ++next;
    }

    EventToken Add(Handler fn, CallableIdentity identity) {
        auto entry = std::make_shared<Entry>();
        entry->token = EventToken{NextToken()};
        entry->identity = identity;
        entry->fn = std::move(fn);
        entries.push_back(entry);
        return entry->token;
    }

    void Remove(typename std::vector<std::shared_ptr<Entry>>::iterator it) {
        (*it)->removed = true;
        entries.erase(it);
    }

    bool UnsubscribeIdentity(const CallableIdentity& id) {
        for (size_t i = entries.size(); i-- > 0;) {
            if (entries[i]->identity == id) {
                Remove(entries.begin() + static_cast<std::ptrdiff_t>(i));
                return true;
            }
        }
        return false;
    }

    void CopyFrom(const Event& other) {
        // Copies get their own entries (same tokens), so removing from one leaves the other alone.
        for (const auto& entry : other.entries)
            entries.push_back(std::make_shared<Entry>(*entry));
    }

    std::vector<std::shared_ptr<Entry>> entries;
};

} // namespace engine
