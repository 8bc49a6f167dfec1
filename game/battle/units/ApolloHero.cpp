/*
 * Readies the skill along with the unit's data; a cast runs the base, shows the effect and then
 * speeds up the wall archers.
 */
#include "game/battle/units/ApolloHero.h"

#include "game/battle/BattleManager.h"
#include "game/battle/HeroSkillInfo.h"
#include "game/battle/HeroSkillManager.h"

void ApolloHero::InitData(const SoldierData& data, bool enemySide, bool isRefresh) {
    ShooterAnimHero::InitData(data, enemySide, isRefresh);
    HeroSkillManager::InitHeroSkill(*this);
}

void ApolloHero::ReleaseSkill(int index, float mpCost) {
    ShooterAnimHero::ReleaseSkill(index, mpCost);
    HeroSkillManager::ShowCastEffect(*this, SKILL_EFFECT_NAME);
    // Without a current battle or skill data the cast still counts, but the archers gain nothing.
    if (BattleManager* bm = BattleManager::Current(); bm && HeroSkillInfo())
        bm->AddWallArcherAttackSpeed(HeroSkillInfo()->value, HeroSkillInfo()->subValue);
}
