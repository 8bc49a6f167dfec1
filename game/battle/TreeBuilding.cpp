/*
 * Looks up the building's skill when its data is set, and PassiveSkill adds that skill's value to
 * the running battle's kill experience rate.
 */
#include "game/battle/TreeBuilding.h"

#include "engine/template/TypeRegistry.h"
#include "game/battle/BattleManager.h"
#include "game/battle/BuildingSkill.h"
#include "game/battle/HeroSkillInfo.h"

void TreeBuilding::Reflect(engine::TypeBuilder<TreeBuilding>& t) {
    t.Base<BuildingBase>();
}

void TreeBuilding::InitData(const SoldierData& data, bool enemySide, bool isRefresh) {
    BuildingBase::InitData(data, enemySide, isRefresh);
    heroSkillInfo = BuildingSkill::Of(data);
}

void TreeBuilding::PassiveSkill() {
    if (!heroSkillInfo)
        return;
    // Added to the rate, so several bonuses stack and a repeated call counts again.
    if (BattleManager* bm = BattleManager::Current())
        bm->killExpRate += heroSkillInfo->value;
}
