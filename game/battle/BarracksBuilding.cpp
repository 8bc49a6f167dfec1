/*
 * Looks up the building's skill at every set-up, refreshes included, and adds its value to the
 * battle's coin rate when PassiveSkill runs. Without a skill or a current battle nothing changes.
 */
#include "game/battle/BarracksBuilding.h"

#include "engine/template/TypeRegistry.h"
#include "game/battle/BattleManager.h"
#include "game/battle/BuildingSkill.h"
#include "game/battle/HeroSkillInfo.h"

void BarracksBuilding::Reflect(engine::TypeBuilder<BarracksBuilding>& t) {
    t.Base<BuildingBase>();
}

void BarracksBuilding::InitData(const SoldierData& data, bool enemySide, bool isRefresh) {
    BuildingBase::InitData(data, enemySide, isRefresh);
    heroSkillInfo = BuildingSkill::Of(data);
}

void BarracksBuilding::PassiveSkill() {
    if (!heroSkillInfo)
        return;
    if (BattleManager* bm = BattleManager::Current())
        bm->killCoinRate += heroSkillInfo->value;
}
