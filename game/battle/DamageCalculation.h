#pragma once
#include "game/battle/DamageStateProcessingResult.h"

struct BattleData;
struct Damage;
class SoldierBase;

// The two fixed steps of a hit: making the damage record of an attacker and working out what a target takes.
class DamageCalculation {
public:
    // What a hit did.
    struct CalResult {
        DamageStateProcessingResult stateResult;
        float reduceHp = 0; // the health actually taken
        bool crit = false;
    };

    // A valid record of hero's numbers; crit is drawn one time in ten.
    static Damage CreateDamage(SoldierBase* hero, const BattleData& data);
    // What the injured unit hero takes from damage after the reductions in stateResult and its defence.
    static CalResult OnDamage(SoldierBase* hero, const Damage& damage,
                              const DamageStateProcessingResult& stateResult);
};
