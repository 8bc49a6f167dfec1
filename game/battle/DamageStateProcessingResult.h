#pragma once

// What buffs add to or take from one hit; filled through a reference, all zero at the start.
struct DamageStateProcessingResult {
    float upAtk_percentage = 0;
    float upAtk_value = 0;
    float injuryReduction_percentage = 0;
    float injuryReduction_value = 0;
};
