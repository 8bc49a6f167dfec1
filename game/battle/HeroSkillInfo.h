#pragma once
#include <memory>
#include <string>

#include "game/data/HeroSkillModel.h"

// A hero's active skill at the hero's level: the values of its table row grown by level, capped.
class HeroSkillInfo {
public:
    int id = 0;
    std::string name;
    std::string description;
    int level = 0;
    float mpCost = 0;
    float cd = 0;
    float value = 0;
    int valueType = 0;
    float subValue = 0;
    int subValueType = 0;
    int levelValue = 0;
    std::shared_ptr<HeroSkillModel> heroSkillModel;

    HeroSkillInfo(std::shared_ptr<HeroSkillModel> model, int level);
    void NextLevel() { ChangeLevel(level + 1); }
    void ChangeLevel(int newLevel);

private:
    void Refresh();
};
