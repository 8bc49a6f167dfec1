/*
 * Puts a skill on top of the base shooter: set-up and cast both run the base first, and the cast
 * then hands its value to the current battle.
 */
#include "game/battle/units/TarotMaster.h"

#include "game/battle/BattleManager.h"
#include "game/battle/HeroSkillInfo.h"
#include "game/battle/HeroSkillManager.h"

void TarotMaster::InitData(const SoldierData& data, bool enemySide, bool isRefresh) {
    ShooterAnimHero::InitData(data, enemySide, isRefresh);
    HeroSkillManager::InitHeroSkill(*this);
}

void TarotMaster::ReleaseSkill(int index, float mpCost) {
    ShooterAnimHero::ReleaseSkill(index, mpCost);
    HeroSkillManager::ShowCastEffect(*this, SKILL_EFFECT_NAME);
    // Without a running battle or skill info, the cast weakens nobody.
    if (BattleManager* bm = BattleManager::Current(); bm && HeroSkillInfo())
        bm->AddDefenceDeBuff(HeroSkillInfo()->value);
}
