/*
 * Starts work on a behaviour's coroutine after a wait. Each callback method wraps the task in a
 * small coroutine that waits once and then calls it, while ScheduleUpdater loops until its updater
 * reports completion. Without a behaviour nothing is started and an empty handle comes back.
 */
#include "game/app/Timer.h"

#include "engine/core/Component.h"
#include "game/app/IUpdater.h"
#include "game/ui/ScoreUpdater.h"

namespace {
// The task is taken by value so the coroutine frame owns it; a reference could dangle once the
// scheduling call has returned.
engine::Routine DelayScaled(float delay, std::function<void()> task) {
    co_await engine::WaitForSeconds{delay};
    // Calling an empty std::function throws, so an empty task just lets the routine end.
    if (task)
        task();
}

engine::Routine DelayRealtime(float delay, std::function<void()> task) {
    co_await engine::WaitForSecondsRealtime{delay};
    if (task)
        task();
}

engine::Routine AtEndOfFrame(std::function<void()> task) {
    co_await engine::WaitForEndOfFrame{};
    if (task)
        task();
}

engine::Routine DoUpdate(std::shared_ptr<IUpdater> updater) {
    // Completion is tested before the wait, so an updater that is already complete is never
    // stepped.
    while (!updater->IsCompleted()) {
        co_await engine::WaitForEndOfFrame{};
        updater->Update();
    }
}
} // namespace

engine::RoutineHandle Timer::Schedule(float delay, std::function<void()> task, engine::Behaviour* behaviour) {
    return behaviour ? behaviour->StartCoroutine(DelayScaled(delay, std::move(task)))
                     : engine::RoutineHandle{};
}

engine::RoutineHandle Timer::ScheduleRealtime(float delay, std::function<void()> task,
                                              engine::Behaviour* behaviour) {
    return behaviour ? behaviour->StartCoroutine(DelayRealtime(delay, std::move(task)))
                     : engine::RoutineHandle{};
}

engine::RoutineHandle Timer::ScheduleEndOfFrame(std::function<void()> task, engine::Behaviour* behaviour) {
    return behaviour ? behaviour->StartCoroutine(AtEndOfFrame(std::move(task))) : engine::RoutineHandle{};
}

engine::RoutineHandle Timer::ScheduleUpdater(std::shared_ptr<IUpdater> updater,
                                             engine::Behaviour* behaviour) {
    if (!behaviour || !updater)
        return {};
    return behaviour->StartCoroutine(DoUpdate(std::move(updater)));
}

std::shared_ptr<ScoreUpdater> Timer::ScheduleScoreUpdater(int from, int to,
                                                          std::function<void(int)> onProgress,
                                                          std::function<void(int)> onComplete,
                                                          engine::Behaviour* behaviour) {
    // The routine gets its own shared_ptr copy, so the updater stays alive while it runs even if
    // the caller drops the result. With a null behaviour the updater is still returned, but no
    // routine steps it.
    auto updater = std::make_shared<ScoreUpdater>(from, to, std::move(onProgress), std::move(onComplete));
    ScheduleUpdater(updater, behaviour);
    return updater;
}
