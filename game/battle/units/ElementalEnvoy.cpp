/*
 * Keeps the hero without a target; a cast moves the cooldowns ahead and shows the effect on the
 * heroes that ReduceHeroCd returns.
 */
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
        for (SoldierBase* hero : bm->ReduceHeroCd(HeroSkillInfo()->value))
            if (hero != this)
                HeroSkillManager::ShowCastEffect(*hero, SKILL_EFFECT_NAME);
    // Must follow the raise: emptied first, her own bar would be moved ahead by her own skill.
    AnimHeroBase::ReleaseSkill(index, mpCost);
    HeroSkillManager::ShowCastEffect(*this, SKILL_EFFECT_NAME);
}
