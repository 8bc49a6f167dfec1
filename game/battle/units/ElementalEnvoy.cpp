#include "game/battle/units/ElementalEnvoy.h"

#include "game/battle/BattleManager.h"
#include "game/battle/HeroSkillInfo.h"
#include "game/battle/HeroSkillManager.h"

void ElementalEnvoy::InitData(const SoldierData& data, bool enemySide, bool isRefresh) {
    AnimHeroBase::InitData(data, enemySide, isRefresh);
    HeroSkillManager::InitHeroSkill(*this);
}

void ElementalEnvoy::FindLogic() {
    SetEnemy(nullptr);
}

void ElementalEnvoy::ReleaseSkill(int index, float mpCost) {
    if (BattleManager* bm = BattleManager::Current(); bm && HeroSkillInfo())
        bm->ReduceHeroCd(HeroSkillInfo()->value);
    AnimHeroBase::ReleaseSkill(index, mpCost);
}
