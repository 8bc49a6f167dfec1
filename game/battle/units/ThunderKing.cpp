#include "game/battle/units/ThunderKing.h"

#include "game/battle/HeroSkillManager.h"

void ThunderKing::InitData(const SoldierData& data, bool enemySide, bool isRefresh) {
    AnimHeroBase::InitData(data, enemySide, isRefresh);
    HeroSkillManager::InitHeroSkill(*this);
    skillDamage = HeroSkillManager::CreateSkillDamage(*this);
}

void ThunderKing::FindLogic() {
    SetEnemy(nullptr);
}
