#pragma once
#include <functional>

#include "engine/core/GameObject.h"
#include "game/battle/DamageCalculation.h"

class SoldierBase;

// One hit on its way from an attacker to a target. A value record: every step takes and returns a copy.
struct Damage {
    // False for an empty record, which the attacker fills from its own numbers.
    bool valid = false;
    engine::Ref<SoldierBase> damageRole;
    engine::Ref<engine::GameObject> damageSource;
    float atk = 0;
    // Drawn when the record is made; shown by the HUD, it does not change the amount.
    bool crit = false;
    // Called after the hit has landed, with what it did.
    std::function<void(const DamageCalculation::CalResult&)> delayResult;
};
