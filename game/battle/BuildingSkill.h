#pragma once
#include <memory>

#include "game/data/SoldierData.h"

class HeroSkillInfo;

// The skill a building takes from its model: the skill row of the model's skill id at the building's level.
class BuildingSkill {
public:
    // None when the model has no skill or the skill table has no such row.
    static std::shared_ptr<HeroSkillInfo> Of(const SoldierData& data);
};
