#pragma once
#include <map>

#include "game/data/ArmyType.h"

// The town's bonus rates for one battle. The specific_ maps give a unit kind its own extra rate.
struct TownAttribute {
    float hpRate = 0;
    std::map<ArmyType, float> specific_HpRate;
    float atkRate = 0;
    std::map<ArmyType, float> specific_atkRate;
    float defenseRate = 0;
    std::map<ArmyType, float> specific_DefenseRate;
    float reduceCDRate = 0;
    std::map<ArmyType, float> specific_ReduceCDRate;
};
