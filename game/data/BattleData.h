#pragma once

// The fighting numbers of one unit, copied into each unit when it is created.
struct BattleData {
    float hp = 0;
    float maxHp = 0;
    float atk = 0;
    float atkRange = 0;
    float atkSpeed = 0;
    float defense = 0;
    float cdRate = 0;
};
