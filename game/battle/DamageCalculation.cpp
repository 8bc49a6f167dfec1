/*
 * Builds an attacker's hit record and turns it into lost health, taking off the rate first, then
 * the flat amount, then dividing by defence.
 */
#include "game/battle/DamageCalculation.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "game/battle/Damage.h"
#include "game/battle/SoldierBase.h"
#include "game/data/BattleData.h"

Damage DamageCalculation::CreateDamage(SoldierBase* hero, const BattleData& data) {
    Damage d;
    d.valid = true;
    d.damageRole = hero;
    d.damageSource = hero ? hero->gameObject() : nullptr;
    d.atk = data.atk;
    d.delayResult = {};
    // The upper end is exclusive, so 9 is one of ten draws.
    d.crit = engine::Random::Range(0, 10) == 9;
    return d;
}

DamageCalculation::CalResult DamageCalculation::OnDamage(SoldierBase* hero, const Damage& damage,
                                                         const DamageStateProcessingResult& s) {
    const float a = (1 - s.injuryReduction_percentage) * damage.atk;
    const float b = std::max(0.0f, a - s.injuryReduction_value);
    // With atk 100, a rate of 0.2 and a flat 10, b is 70; defence 1 halves it to 35.
    const float c = b / ((hero ? hero->Defense() : 0.0f) + 1);
    CalResult r;
    r.stateResult = s;
    r.reduceHp = std::max(0.0f, c);
    r.crit = damage.crit;
    return r;
}
