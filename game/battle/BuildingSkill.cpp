/*
 * Finds the skill row for a unit's model and pairs it with the unit's level, giving null when the
 * model, a nonzero skill id, the table or the row is absent.
 */
#include "game/battle/BuildingSkill.h"

#include "game/battle/HeroSkillInfo.h"
#include "game/data/HeroSkillModel.h"
#include "game/data/Table.h"

std::shared_ptr<HeroSkillInfo> BuildingSkill::Of(const SoldierData& data) {
    if (!data.soldierModel || data.soldierModel->skillId == 0)
        return nullptr;
    auto table = Tessel::Table::Table<HeroSkillModel>::Ins();
    if (!table)
        return nullptr;
    auto model = table->GetModel(data.soldierModel->skillId);
    if (!model)
        return nullptr;
    return std::make_shared<HeroSkillInfo>(model, data.heroLv);
}
