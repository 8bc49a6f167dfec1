/*
 * Keeps a list of registered stores and decides when each is written. Save, Flush and EndFrame all
 * go through WriteEntry, which runs the store's callback and records failure and retry time in its
 * entry. Callbacks and event handlers may change the list, so entries are looked up again by id
 * after a callback instead of being held by pointer. Failures of the disk thread arrive separately
 * and are passed on through the same event.
 */
#include "engine/io/SaveQueue.h"

#include <algorithm>
#include <chrono>

#include "engine/io/AtomicFile.h"
#include "engine/log/Log.h"

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::chrono::milliseconds kFirstRetry{1000};
constexpr std::chrono::milliseconds kLongestRetry{30000};

struct Entry {
    int id = 0;
    SaveQueue::Store store;
    bool failing = false;
    std::chrono::milliseconds retryAfter{0};
    Clock::time_point nextTry{};
};

struct Queue {
    std::vector<Entry> entries;
    int nextId = 1;
    int frameDepth = 0;
    Event<const std::string&> failed;
};

Queue& Q() {
    static Queue queue;
    return queue;
}

Entry* Find(int id) {
    for (Entry& e : Q().entries)
        if (e.id == id)
            return &e;
    return nullptr;
}

// Writes one store and keeps its failure state; raises the failure event on the first failure of a run.
bool WriteEntry(int id) {
    Entry* e = Find(id);
    if (!e)
        return false;
    if (e->store.write()) {
        // The callback may have registered or removed stores and so moved the entries; the old
        // pointer cannot be used after it.
        if ((e = Find(id)) && e->failing) {
            e->failing = false;
            e->retryAfter = std::chrono::milliseconds{0};
            Log::WarnAlways(e->store.name + " is saved again");
        }
        return true;
    }
    if (!(e = Find(id)))
        return false;
    const bool first = !e->failing;
    e->failing = true;
    // Successive failures wait 1, 2, 4, 8 and 16 seconds, then 30, since 32 is over the limit.
    e->retryAfter = first ? kFirstRetry : std::min(e->retryAfter * 2, kLongestRetry);
    e->nextTry = Clock::now() + e->retryAfter;
    if (first) {
        // A copy, because a handler may unregister the store and destroy its entry during the
        // call.
        const std::string name = e->store.name;
        Q().failed.Invoke(name);
    }
    return false;
}

// Stores may register or leave while others are written: walk the ids, not the list.
std::vector<int> Ids() {
    std::vector<int> ids;
    for (const Entry& e : Q().entries)
        ids.push_back(e.id);
    return ids;
}

// A file the disk thread could not put in place, even when written again, is a failed save for the player.
void TellBackgroundFailures() {
    // Handlers get the bare file name: "/data/prefs" gives "prefs". Without a slash, npos + 1
    // wraps to 0 and the whole path is kept.
    for (const std::string& path : AtomicFile::TakeBackgroundFailures())
        Q().failed.Invoke(path.substr(path.find_last_of('/') + 1));
}

} // namespace

int SaveQueue::Register(Store store) {
    Queue& q = Q();
    Entry e;
    // Ids are not handed out again after Unregister, so a stale id finds nothing rather than
    // another store.
    e.id = q.nextId++;
    e.store = std::move(store);
    q.entries.push_back(std::move(e));
    return q.entries.back().id;
}

void SaveQueue::Unregister(int id) {
    auto& entries = Q().entries;
    entries.erase(std::remove_if(entries.begin(), entries.end(), [id](const Entry& e) { return e.id == id; }),
                  entries.end());
}

bool SaveQueue::Save(int id) {
    // Nothing is noted here: EndFrame finds the store only if its dirty() still answers true by
    // then.
    if (InFrame())
        return true;
    return WriteEntry(id);
}

bool SaveQueue::Flush() {
    TellBackgroundFailures();
    bool ok = true;
    for (int id : Ids())
        if (Entry* e = Find(id); e && e->store.dirty())
            ok = WriteEntry(id) && ok;
    return ok;
}

bool SaveQueue::AllSaved() {
    for (const Entry& e : Q().entries)
        if (e.failing || e.store.dirty())
            return false;
    return true;
}

std::vector<std::string> SaveQueue::FailedStores() {
    std::vector<std::string> names;
    for (const Entry& e : Q().entries)
        if (e.failing)
            names.push_back(e.store.name);
    return names;
}

void SaveQueue::BeginFrame() {
    ++Q().frameDepth;
}

void SaveQueue::EndFrame() {
    Queue& q = Q();
    // Depth 2 drops to 1 and returns; 1 drops to 0 and writes. As the depth is then already 0, a
    // Save made from a callback below writes at once.
    if (q.frameDepth > 0 && --q.frameDepth > 0)
        return;
    TellBackgroundFailures();
    const auto now = Clock::now();
    for (int id : Ids()) {
        Entry* e = Find(id);
        // A failing store is passed over until its retry time; Flush has no such test.
        if (!e || !e->store.dirty() || (e->failing && now < e->nextTry))
            continue;
        WriteEntry(id);
    }
}

bool SaveQueue::InFrame() {
    return Q().frameDepth > 0;
}

Event<const std::string&>& SaveQueue::onSaveFailed() {
    return Q().failed;
}

} // namespace engine
