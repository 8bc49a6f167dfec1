#pragma once
#include <cstddef>

#include "game/app/TimeHandle.h"

namespace GameTimer {

// The pool of countdown handles, ticked once per frame in the late-update phase. Handles are never
// destroyed: an ended one waits in the pool and is handed out again (keeping its Id).
class Timer {
public:
    static TimeHandle* Start(float time);
    static TimeHandle* StartByFrame(int frame);
    // Advances every handle that was running when the tick began by time seconds (one frame for frame
    // handles). Handles started during the tick wait for the next one.
    static void Update(float time);
    static bool Working(const TimeHandle* handle);

    // The oldest pooled handle, or a new one with the next Id; it joins the end of the running list.
    static TimeHandle* Get();
    // Takes a running handle out of the running list, clears it and pools it, without calling onEnd.
    static void Recover(TimeHandle* handle);

    static std::size_t WorkingCount();
    static std::size_t PooledCount();

    // Forgets every handle and restarts the Ids at 1. Only for tests: any handle pointer held is invalid.
    static void ResetForTests();

private:
    friend class TimeHandle;
    // A handle started while not in the running list joins it again.
    static void Adopt(TimeHandle* handle);
};

} // namespace GameTimer
