/*
 * Counts the remaining time down and calls BuffEnd once, guarded by buffEnd being set before the
 * call.
 */
#include "game/battle/AtkSpeedBuff.h"

#include "engine/core/Time.h"

void AtkSpeedBuff::SetValue(float rate, float time) {
    rateValue = rate;
    duration = time;
}

void AtkSpeedBuff::Update() {
    if (buffEnd)
        return;
    duration -= engine::Time::deltaTime();
    if (duration <= 0) {
        buffEnd = true;
        BuffEnd();
    }
}
