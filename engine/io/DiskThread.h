#pragma once
#include <functional>

namespace engine {

// One thread for the disk's slow work - flushing written files to the device, the preference database's
// checkpoints - so that the game thread never waits for a busy disk. Jobs run one at a time, in the order
// they were posted. Without the thread (tools, tests that do not start it) a job runs at once on the
// caller's thread, so every caller works the same either way.
class DiskThread {
public:
    static void Start();
    static bool Running();
    static void Post(std::function<void()> job);
    // Returns once every job posted before the call has run.
    static void Wait();
    // Runs what is still queued, then ends the thread.
    static void Stop();
};

} // namespace engine
