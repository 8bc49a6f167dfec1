#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Event.h"

namespace GameTimer {

enum class EHandleState { None = 0, Run = 1, Pause = 2, End = 3 };

class Timer;

// A pooled countdown of seconds or frames, advanced by Timer::Update once per frame. It reports its start,
// every tick, whole-second changes, pause changes, loops and its end. When it ends it is cleared (every
// subscriber dropped) and goes back to the pool, so hold on to it only while it runs.
class TimeHandle {
public:
    TimeHandle(const TimeHandle&) = delete;
    TimeHandle& operator=(const TimeHandle&) = delete;

    // Counts down time seconds, once; a handle that is not running is taken back into the running list.
    TimeHandle& Start(float time);
    // Counts down frame frames (one per tick, whatever the elapsed time).
    TimeHandle& StartByFrame(int frame);
    // Adds to the duration (and to what is left of this cycle when applyCurrent); nothing once ending.
    void AddTime(float add, bool applyCurrent);
    void AddTimeByFrame(int add, bool applyCurrent);
    // Ends the handle now: onEnd is called, then it is cleared and pooled. Nothing for a handle not running.
    void Stop();

    // What is left as hours, minutes and seconds separated by c ("1:2:5"), "-c-c-" for a frame handle.
    std::string ToHHMMSS(std::string_view c = ":") const;
    // What is left as minutes and seconds separated by c ("2:5"), "-c-" for a frame handle.
    std::string ToMMSS(std::string_view c = ":") const;

    int Id() const { return id; }
    EHandleState State() const { return state; }
    bool IsFrameTimer() const { return isFrameTimer; }
    void SetIsFrameTimer(bool value) { isFrameTimer = value; }
    float Time() const { return time; }
    void SetTime(float value) { time = value; }
    float CurrentTime() const { return currentTime; }
    void SetCurrentTime(float value) { currentTime = value; }
    bool Pause() const { return _pause; }
    // A change calls onPause; a paused handle is not advanced.
    void SetPause(bool value);

    // Cycles to run; 1 after every start; negative repeats until Stop.
    int loopCount = 1;
    // Factor on elapsed seconds; 1 after every start.
    float scaleTime = 1;

    engine::Event<TimeHandle&> onStart;
    engine::Event<TimeHandle&, float> onUpdate; // elapsed seconds (1 for a frame handle)
    engine::Event<TimeHandle&, int> onSecond;   // the whole seconds that were left before the change
    engine::Event<TimeHandle&, bool> onPause;
    engine::Event<TimeHandle&, int> onLoop; // cycles completed
    engine::Event<TimeHandle&> onEnd;

private:
    friend class Timer;

    explicit TimeHandle(int id) : id(id) {}

    void Update(float elapsedTime);
    void EndCycle();
    void Finish();
    void Clear();
    // Still the same run as the one that began with start number run (not stopped, not restarted).
    bool StillRunning(std::uint64_t run) const {
        return starts == run && (state == EHandleState::Run || state == EHandleState::Pause);
    }

    EHandleState state = EHandleState::None;
    int id;
    bool isFrameTimer = false;
    float time = 0;
    float currentTime = 0;
    int currentLoopCount = 0;
    bool _pause = false;
    std::uint64_t starts = 0; // counts starts, so a callback that stops or restarts the handle is noticed
    bool working = false;     // in Timer's running list
};

} // namespace GameTimer
