/*
 * Keeps the hero without a target and turns his skill into a battle-wide gold bonus: InitData
 * readies the skill, StartBattle adds it.
 */
#include "game/battle/units/Alchemist.h"

#include "game/battle/HeroSkillManager.h"

void Alchemist::InitData(const SoldierData& data, bool enemySide, bool isRefresh) {
    AnimHeroBase::InitData(data, enemySide, isRefresh);
    HeroSkillManager::InitHeroSkill(*this);
}

void Alchemist::FindLogic() {
    SetEnemy(nullptr);
}

void Alchemist::StartBattle() {
    AnimHeroBase::StartBattle();
    HeroSkillManager::AddBattleBonus(*this, AttributeType::BonusGold);
}

void Alchemist::CheckReleaseSkill(int /*index*/) {}
