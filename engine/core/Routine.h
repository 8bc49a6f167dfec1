#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

// What a routine can wait for.
struct WaitForSeconds {
    float seconds;
}; // scaled game time: never passes while the time scale is 0
struct WaitForSecondsRealtime {
    float seconds;
};                           // unscaled time
struct WaitForEndOfFrame {}; // after drawing, before deferred destruction
struct NextFrame {};         // the routine phase of the next frame

enum class WaitKind { None, Seconds, Realtime, EndOfFrame, NextFrame };

// A routine: a coroutine started on a behaviour, which owns it and stops it when it is destroyed or
// deactivated. Body: `co_await WaitForSeconds{1}; co_await OtherRoutine();`.
class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double until = 0;
        uint64_t frame = 0;
        std::coroutine_handle<promise_type> child;        // nested routine being awaited
        std::coroutine_handle<promise_type> continuation; // parent to resume when this one ends

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto c = h.promise().continuation;
                if (c)
                    return c;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        std::suspend_always await_transform(WaitForSeconds w);
        std::suspend_always await_transform(WaitForSecondsRealtime w);
        std::suspend_always await_transform(WaitForEndOfFrame);
        std::suspend_always await_transform(NextFrame);

        struct ChildAwaiter;
        ChildAwaiter await_transform(Routine&& child);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_)
                handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() {
        if (handle_)
            handle_.destroy();
    }

    Handle Release() { return std::exchange(handle_, {}); }
    bool valid() const { return static_cast<bool>(handle_); }

private:
    friend struct promise_type::ChildAwaiter;
    Handle handle_;
};

struct Routine::promise_type::ChildAwaiter {
    Routine child;
    std::coroutine_handle<promise_type> parent;
    bool await_ready() noexcept { return !child.handle_ || child.handle_.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> p) noexcept {
        parent = p;
        p.promise().child = child.handle_;
        child.handle_.promise().continuation = p;
        return child.handle_;
    }
    void await_resume() noexcept {
        if (parent)
            parent.promise().child = {};
    }
};

inline Routine::promise_type::ChildAwaiter Routine::promise_type::await_transform(Routine&& child) {
    return ChildAwaiter{std::move(child), {}};
}

// Names one started routine so it can be stopped.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

// Runs the started routines of a world in the frame phases.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Starts the routine at once (it runs to its first wait) and keeps it until it ends or is stopped.
    RoutineHandle Start(Routine routine, ObjectId owner = {});
    void Stop(RoutineHandle handle);
    void StopOwnedBy(ObjectId owner);
    void StopAll();
    bool IsRunning(RoutineHandle handle) const;
    size_t Count() const;

    // Resumes routines waiting on seconds, real seconds or the next frame whose wait is over.
    void ResumeTimed(double scaledTime, double realTime, uint64_t frame);
    void ResumeEndOfFrame(uint64_t frame);

private:
    struct Entry {
        uint64_t id;
        Routine::Handle root; // null once a stopped routine's frame is destroyed
        ObjectId owner;
        bool ownerGiven;
        bool running = false;
        bool stopRequested = false;
    };
    void Run(Entry& entry, Routine::Handle innermost);
    // Marks the entry stopped; its frame is destroyed at once unless it is running right now.
    void StopEntry(Entry& entry);
    // Drops finished and stopped entries in one pass. Only between phases and at the end of a phase, so
    // entries keep their places while a phase walks them.
    void Reap();
    // The entry with this id (entries stay in rising id order), or null once it is gone.
    Entry* Find(uint64_t id) const;
    static Routine::Handle Innermost(Routine::Handle root);

    std::vector<std::unique_ptr<Entry>> entries_;
    uint64_t nextId_ = 1;
    // Some entry has finished or was asked to stop since the last reaping.
    bool reapPending_ = false;
    // A phase is walking the entries (routines may start and stop others meanwhile).
    int phaseDepth_ = 0;
};

} // namespace engine
