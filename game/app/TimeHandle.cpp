/*
 * Runs a countdown: Start arms the handle and gives it to Timer, Update reduces what is left, and
 * EndCycle begins another cycle or calls Finish, which reports the end and returns the handle to
 * Timer. A callback may stop or restart the handle, so the code saves starts beforehand and
 * compares it afterwards.
 */
#include "game/app/TimeHandle.h"

#include <algorithm>
#include <cmath>

#include "game/app/GameTimer.h"

namespace GameTimer {

// Resets loopCount, scaleTime and the pause, so set these after Start.
TimeHandle& TimeHandle::Start(float duration) {
    isFrameTimer = false;
    time = duration;
    currentTime = duration;
    loopCount = 1;
    currentLoopCount = 0;
    scaleTime = 1;
    _pause = false;
    ++starts;
    state = EHandleState::Run; // before onStart, so a subscriber sees a running handle it may stop
    Timer::Adopt(this);
    onStart(*this);
    return *this;
}

TimeHandle& TimeHandle::StartByFrame(int frame) {
    Start(static_cast<float>(frame));
    isFrameTimer = true;
    return *this;
}

// With time 10 and 4 left, adding 5 gives 15 and 4, or 15 and 9 with applyCurrent. The first form
// shows from the next cycle on.
void TimeHandle::AddTime(float add, bool applyCurrent) {
    if (state == EHandleState::End)
        return;
    time += add;
    if (applyCurrent)
        currentTime += add;
}

void TimeHandle::AddTimeByFrame(int add, bool applyCurrent) {
    AddTime(static_cast<float>(add), applyCurrent);
}

void TimeHandle::Stop() {
    if (state == EHandleState::Run || state == EHandleState::Pause)
        Finish();
}

void TimeHandle::SetPause(bool value) {
    if (value == _pause)
        return;
    _pause = value;
    const auto run = starts;
    onPause(*this, value);
    // If the callback stopped the handle, setting state here would revive it.
    if (StillRunning(run))
        state = value ? EHandleState::Pause : EHandleState::Run;
}

void TimeHandle::Update(float elapsedTime) {
    if (state != EHandleState::Run)
        return;
    const auto run = starts;
    if (isFrameTimer) {
        onUpdate(*this, 1.0f);
        if (!StillRunning(run))
            return;
        currentTime -= 1;
        if (currentTime <= 0)
            EndCycle();
        return;
    }
    const float elapsed = scaleTime * elapsedTime;
    const float previous = currentTime;
    currentTime -= elapsed;
    onUpdate(*this, elapsed);
    if (!StillRunning(run))
        return;
    // Going from 4.1 to 3.9 reports 4. A tick that skips several seconds reports once, and 0.1 to
    // -0.1 reports nothing, as both truncate to zero.
    if (std::trunc(currentTime) != std::trunc(previous)) {
        onSecond(*this, static_cast<int>(std::trunc(previous)));
        if (!StillRunning(run))
            return;
    }
    if (currentTime <= 0)
        EndCycle();
}

// With loopCount 3, onLoop gets 1 and 2, and the third cycle goes to Finish. Overshoot is dropped,
// as the next cycle starts from the full time.
void TimeHandle::EndCycle() {
    ++currentLoopCount;
    if (currentLoopCount < loopCount || loopCount < 0) {
        const auto run = starts;
        onLoop(*this, currentLoopCount);
        if (StillRunning(run))
            currentTime = time;
        return;
    }
    Finish();
}

void TimeHandle::Finish() {
    const auto run = starts;
    // Set before onEnd, so a Stop or AddTime from the callback does nothing.
    state = EHandleState::End;
    onEnd(*this);
    // Restarted from its own end callback: it keeps running for its new user.
    if (starts != run)
        return;
    Timer::Recover(this);
}

// starts is left alone, so a run number saved by an Update still on the stack cannot match a later
// run.
void TimeHandle::Clear() {
    isFrameTimer = false;
    _pause = false;
    state = EHandleState::None;
    onStart.Clear();
    onUpdate.Clear();
    onSecond.Clear();
    onPause.Clear();
    onLoop.Clear();
    onEnd.Clear();
}

std::string TimeHandle::ToHHMMSS(std::string_view c) const {
    const std::string sep(c);
    if (isFrameTimer)
        return "-" + sep + "-" + sep + "-";
    // A countdown never reads below zero, also on the tick that overshoots its end.
    const double left = std::max(0.0, static_cast<double>(currentTime));
    const auto hours = static_cast<long long>(left / 3600);
    const auto minutes = static_cast<long long>(std::fmod(left / 60, 60.0));
    const auto seconds = static_cast<long long>(std::fmod(left, 60.0));
    return std::to_string(hours) + sep + std::to_string(minutes) + sep + std::to_string(seconds);
}

std::string TimeHandle::ToMMSS(std::string_view c) const {
    const std::string sep(c);
    if (isFrameTimer)
        return "-" + sep + "-";
    const double left = std::max(0.0, static_cast<double>(currentTime));
    // Minutes do not wrap at 60: 3725 seconds left reads 62:5.
    const auto minutes = static_cast<long long>(left / 60);
    const auto seconds = static_cast<long long>(std::fmod(left, 60.0));
    return std::to_string(minutes) + sep + std::to_string(seconds);
}

} // namespace GameTimer
