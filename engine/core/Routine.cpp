#include "engine/core/Routine.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/Time.h"
#include "engine/log/Log.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
    // A failing routine ends; the frame goes on.
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::Error(std::string("routine failed: ") + e.what());
    } catch (...) {
        Log::Error("routine failed with an unknown error");
    }
}

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
    wait = WaitKind::Seconds;
    until = Time::timeAsDouble() + w.seconds;
    frame = Time::frameCount();
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    wait = WaitKind::Realtime;
    until = Time::realtimeSinceStartupAsDouble() + w.seconds;
    frame = Time::frameCount();
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitForEndOfFrame) {
    wait = WaitKind::EndOfFrame;
    frame = Time::frameCount();
    return {};
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    wait = WaitKind::NextFrame;
    frame = Time::frameCount();
    return {};
}

RoutineScheduler::~RoutineScheduler() {
    StopAll();
}

Routine::Handle RoutineScheduler::Innermost(Routine::Handle root) {
    Routine::Handle h = root;
    while (h.promise().child)
        h = h.promise().child;
    return h;
}

RoutineHandle RoutineScheduler::Start(Routine routine, ObjectId owner) {
    Routine::Handle h = routine.Release();
    if (!h)
        return {};
    auto entry = std::make_unique<Entry>(Entry{nextId_++, h, owner, owner.valid()});
    Entry& e = *entry;
    entries_.push_back(std::move(entry));
    // A routine that ends or is stopped before its first wait is reaped with the others, not here: units
    // start and stop routines many times a frame, and each reaping walks every routine.
    Run(e, h);
    return RoutineHandle{e.id};
}

void RoutineScheduler::Run(Entry& entry, Routine::Handle innermost) {
    innermost.promise().wait = WaitKind::None;
    entry.running = true;
    innermost.resume();
    entry.running = false;
    if (entry.stopRequested && entry.root) {
        // Stopped from inside itself: its frame can go now that it has suspended.
        std::exchange(entry.root, {}).destroy();
    }
    if (entry.stopRequested || entry.root.done())
        reapPending_ = true;
}

RoutineScheduler::Entry* RoutineScheduler::Find(uint64_t id) const {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
                               [](const std::unique_ptr<Entry>& e, uint64_t v) { return e->id < v; });
    return it != entries_.end() && (*it)->id == id ? it->get() : nullptr;
}

void RoutineScheduler::StopEntry(Entry& e) {
    if (e.stopRequested)
        return;
    e.stopRequested = true;
    reapPending_ = true;
    // A running routine (one stopping itself, or an outer routine stopped by a nested one) is destroyed
    // once it suspends, never from inside itself.
    if (!e.running && e.root)
        std::exchange(e.root, {}).destroy(); // destroys nested routines with it
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    // Found by binary search; the entry itself is dropped at the end of the next routine phase.
    if (Entry* e = Find(handle.id))
        StopEntry(*e);
}

void RoutineScheduler::StopOwnedBy(ObjectId owner) {
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = *entries_[i];
        if (e.ownerGiven && e.owner == owner)
            StopEntry(e);
    }
}

void RoutineScheduler::StopAll() {
    for (size_t i = 0; i < entries_.size(); ++i)
        StopEntry(*entries_[i]);
    if (phaseDepth_ == 0)
        Reap();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    const Entry* e = Find(handle.id);
    return e && !e->stopRequested && e->root && !e->root.done();
}

size_t RoutineScheduler::Count() const {
    return std::count_if(entries_.begin(), entries_.end(),
                         [](const auto& e) { return !e->stopRequested && e->root && !e->root.done(); });
}

void RoutineScheduler::Reap() {
    if (!reapPending_ || phaseDepth_ > 0)
        return;
    reapPending_ = false;
    // Destroying a frame may start or stop routines (destructors of its locals), so the finished frames are
    // taken out first and destroyed after the list is whole again.
    std::vector<Routine::Handle> finished;
    size_t kept = 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = *entries_[i];
        const bool gone = e.stopRequested || !e.root || e.root.done();
        if (gone && !e.running) {
            if (e.root)
                finished.push_back(e.root);
            continue;
        }
        if (gone)
            reapPending_ = true;
        if (kept != i)
            entries_[kept] = std::move(entries_[i]);
        ++kept;
    }
    entries_.resize(kept);
    for (Routine::Handle h : finished)
        h.destroy(); // destroys nested routines with it
}

void RoutineScheduler::ResumeTimed(double scaledTime, double realTime, uint64_t frame) {
    // Entries keep their places during the walk (nothing is reaped until it ends); routines started by it
    // are appended and wait for the next frame.
    ++phaseDepth_;
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        Entry& e = *entries_[i];
        if (e.stopRequested || !e.root || e.root.done())
            continue;
        if (e.ownerGiven && !Object::Resolve(e.owner)) {
            StopEntry(e);
            continue;
        }
        Routine::Handle h = Innermost(e.root);
        auto& p = h.promise();
        bool due = false;
        switch (p.wait) {
        case WaitKind::Seconds:
            due = p.frame < frame && scaledTime >= p.until;
            break;
        case WaitKind::Realtime:
            due = p.frame < frame && realTime >= p.until;
            break;
        case WaitKind::NextFrame:
            due = p.frame < frame;
            break;
        default:
            break;
        }
        if (due)
            Run(e, h);
    }
    --phaseDepth_;
    Reap();
}

void RoutineScheduler::ResumeEndOfFrame(uint64_t frame) {
    ++phaseDepth_;
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        Entry& e = *entries_[i];
        if (e.stopRequested || !e.root || e.root.done())
            continue;
        Routine::Handle h = Innermost(e.root);
        if (h.promise().wait == WaitKind::EndOfFrame && h.promise().frame <= frame)
            Run(e, h);
    }
    --phaseDepth_;
    Reap();
}

} // namespace engine
