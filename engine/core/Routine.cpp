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
    Run(e, h);
    RoutineHandle handle{e.id};
    Reap();
    return handle;
}

void RoutineScheduler::Run(Entry& entry, Routine::Handle innermost) {
    innermost.promise().wait = WaitKind::None;
    entry.running = true;
    innermost.resume();
    entry.running = false;
    if (entry.root.done() || entry.stopRequested)
        reapPending_ = true;
}

RoutineScheduler::Entry* RoutineScheduler::Find(uint64_t id) {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
                               [](const std::unique_ptr<Entry>& e, uint64_t v) { return e->id < v; });
    return it != entries_.end() && (*it)->id == id ? it->get() : nullptr;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    for (auto& e : entries_)
        if (e->id == handle.id)
            e->stopRequested = true;
    reapPending_ = true;
    Reap();
}

void RoutineScheduler::StopOwnedBy(ObjectId owner) {
    for (auto& e : entries_)
        if (e->ownerGiven && e->owner == owner)
            e->stopRequested = true;
    reapPending_ = true;
    Reap();
}

void RoutineScheduler::StopAll() {
    for (auto& e : entries_)
        e->stopRequested = true;
    reapPending_ = true;
    Reap();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const auto& e) {
        return e->id == handle.id && !e->stopRequested && !e->root.done();
    });
}

size_t RoutineScheduler::Count() const {
    return std::count_if(entries_.begin(), entries_.end(),
                         [](const auto& e) { return !e->stopRequested && !e->root.done(); });
}

void RoutineScheduler::Reap() {
    // Called after every start and stop: the walk is made only when something is there to reap.
    if (!reapPending_)
        return;
    reapPending_ = false;
    // A routine that is running right now is destroyed once it suspends, never from inside itself.
    for (size_t i = 0; i < entries_.size();) {
        Entry& e = *entries_[i];
        if (e.stopRequested || e.root.done()) {
            if (e.running) {
                reapPending_ = true;
                ++i;
                continue;
            }
            Routine::Handle root = e.root;
            entries_.erase(entries_.begin() + static_cast<long>(i));
            root.destroy(); // destroys nested routines with it
        } else {
            ++i;
        }
    }
}

void RoutineScheduler::ResumeTimed(double scaledTime, double realTime, uint64_t frame) {
    std::vector<uint64_t> ids;
    ids.reserve(entries_.size());
    for (auto& e : entries_)
        ids.push_back(e->id);
    for (uint64_t id : ids) {
        Entry* found = Find(id);
        if (!found)
            continue;
        Entry& e = *found;
        if (e.stopRequested || e.root.done())
            continue;
        if (e.ownerGiven && !Object::Resolve(e.owner)) {
            e.stopRequested = true;
            reapPending_ = true;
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
    Reap();
}

void RoutineScheduler::ResumeEndOfFrame(uint64_t frame) {
    std::vector<uint64_t> ids;
    for (auto& e : entries_)
        ids.push_back(e->id);
    for (uint64_t id : ids) {
        Entry* found = Find(id);
        if (!found)
            continue;
        Entry& e = *found;
        if (e.stopRequested || e.root.done())
            continue;
        Routine::Handle h = Innermost(e.root);
        if (h.promise().wait == WaitKind::EndOfFrame && h.promise().frame <= frame)
            Run(e, h);
    }
    Reap();
}

} // namespace engine
