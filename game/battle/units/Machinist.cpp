/*
 * Keeps the hero without a target; a cast runs the base, shows the effect and raises the wall
 * archers' attack for a time.
 */
#include "game/battle/units/Machinist.h"

#include "game/battle/BattleManager.h"
#include "game/battle/HeroSkillInfo.h"
#include "game/battle/HeroSkillManager.h"

void Machinist::InitData(const SoldierData& data, bool enemySide, bool isRefresh) {
    AnimHeroBase::InitData(data, enemySide, isRefresh);
    HeroSkillManager::InitHeroSkill(*this);
}

void Machinist::FindLogic() {
    SetEnemy(nullptr);
}

void Machinist::ReleaseSkill(int index, float mpCost) {
    AnimHeroBase::ReleaseSkill(index, mpCost);
    HeroSkillManager::ShowCastEffect(*this, SKILL_EFFECT_NAME);
    // Without a battle or skill data only the bonus is dropped; the cast is already done.
    if (BattleManager* bm = BattleManager::Current(); bm && HeroSkillInfo())
        bm->AddWallArcherAttack(HeroSkillInfo()->value, HeroSkillInfo()->subValue);
}
