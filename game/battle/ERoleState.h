#pragma once
#include <cstdint>

// The state of a unit's behaviour; each state installs its own per-frame handler (see SoldierBase).
enum class ERoleState : int32_t {
    None = 0,
    FindTarget = 1,
    Moving = 2,
    Attacking = 3,
    // Defined, but no unit enters it.
    InSkill = 4,
    Wining = 5,
    Loser = 6,
    Die = 7,
    End = 8,
};
