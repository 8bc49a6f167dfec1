#pragma once
#include <functional>
#include <memory>

#include "engine/core/Routine.h"

namespace engine {
class Behaviour;
}
class IUpdater;
class ScoreUpdater;

// Runs an action later as a routine owned by a behaviour: destroying or deactivating the behaviour's object
// cancels it.
class Timer {
public:
    // After delay seconds of scaled game time.
    static engine::RoutineHandle Schedule(float delay, std::function<void()> task,
                                          engine::Behaviour* behaviour);
    // After delay seconds of real time (runs while the game is paused).
    static engine::RoutineHandle ScheduleRealtime(float delay, std::function<void()> task,
                                                  engine::Behaviour* behaviour);
    // At the end of the current frame, after drawing.
    static engine::RoutineHandle ScheduleEndOfFrame(std::function<void()> task, engine::Behaviour* behaviour);
    // Counts from from to to on the behaviour, one step per frame, until the count completes.
    static std::shared_ptr<ScoreUpdater> ScheduleScoreUpdater(int from, int to,
                                                              std::function<void(int)> onProgress,
                                                              std::function<void(int)> onComplete,
                                                              engine::Behaviour* behaviour);
    // The update loop: until the updater completes, wait for the end of the frame and step it.
    static engine::RoutineHandle ScheduleUpdater(std::shared_ptr<IUpdater> updater,
                                                 engine::Behaviour* behaviour);
};
