/*
 * Keeps the hero without a target and feeds his skill into the battle's experience bonus: InitData
 * readies the skill, StartBattle adds it.
 */
#include "game/battle/units/Dante.h"

#include "game/battle/HeroSkillManager.h"

void Dante::InitData(const SoldierData& data, bool enemySide, bool isRefresh) {
    AnimHeroBase::InitData(data, enemySide, isRefresh);
    HeroSkillManager::InitHeroSkill(*this);
}

void Dante::FindLogic() {
    SetEnemy(nullptr);
}

void Dante::StartBattle() {
    AnimHeroBase::StartBattle();
    HeroSkillManager::AddBattleBonus(*this, AttributeType::BonusExp);
}

void Dante::CheckReleaseSkill(int /*index*/) {}
