/*
 * Adds a share of the stored attack and, when timed, ends itself through BuffEnd.
 */
#include "game/battle/AttackBuff.h"

#include "engine/core/Time.h"

void AttackBuff::SetValue(float rate, float time) {
    rateValue = rate;
    duration = time;
    timeLimit = true;
}

void AttackBuff::SetValue(float rate) {
    rateValue = rate;
    timeLimit = false;
}

float AttackBuff::Handle(float modelAttack, float attack) {
    // With rate 0.5, stored attack 100 and current attack 120 the result is 170, not 180.
    return rateValue * modelAttack + attack;
}

void AttackBuff::Update() {
    if (buffEnd || !timeLimit)
        return;
    duration -= engine::Time::deltaTime();
    if (duration <= 0) {
        buffEnd = true;
        BuffEnd();
    }
}
