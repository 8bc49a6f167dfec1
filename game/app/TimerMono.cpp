/*
 * Feeds the shared countdown timers one frame's elapsed time, scaled or unscaled as useTimeScale
 * selects.
 */
#include "game/app/TimerMono.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/app/GameTimer.h"

void TimerMono::Awake() {
    engine::DontDestroyOnLoad(gameObject());
}

void TimerMono::LateUpdate() {
    GameTimer::Timer::Update(useTimeScale ? engine::Time::deltaTime() : engine::Time::unscaledDeltaTime());
}
