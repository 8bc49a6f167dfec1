/*
 * Computes a skill's current numbers from its table row and level, starting from the row each
 * time, so repeated level changes do not accumulate.
 */
#include "game/battle/HeroSkillInfo.h"

#include <algorithm>
#include <utility>

HeroSkillInfo::HeroSkillInfo(std::shared_ptr<HeroSkillModel> model, int lv)
    : level(lv), heroSkillModel(std::move(model)) {
    Refresh();
}

void HeroSkillInfo::ChangeLevel(int newLevel) {
    level = newLevel;
    Refresh();
}

void HeroSkillInfo::Refresh() {
    // Level 1 is the row's start value; lower levels count as level 1.
    levelValue = std::max(level - 1, 0);
    if (!heroSkillModel)
        return;
    const HeroSkillModel& m = *heroSkillModel;
    id = m.id;
    name = m.name;
    description = m.description;
    valueType = static_cast<int>(m.valueType);
    subValueType = static_cast<int>(m.subValueType);
    // With start 0.5, add 0.25 and max 1, level 2 gives 0.75 and level 5 stays at 1. The mana cost
    // below grows without a cap.
    value = std::min(m.valueMax, m.startValue + m.valueAdd * static_cast<float>(levelValue));
    mpCost = m.startMpCost + m.mpCostAdd * static_cast<float>(levelValue);
    cd = static_cast<float>(m.cd);
    subValue = std::min(m.subValueMax, m.startSubValue + m.subValueAdd * static_cast<float>(levelValue));
}
