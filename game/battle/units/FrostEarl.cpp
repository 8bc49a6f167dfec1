/*
 * Puts the hero's skill on the wall as a buff; without a current battle, a wall or skill data,
 * PassiveSkill does nothing.
 */
#include "game/battle/units/FrostEarl.h"

#include "game/battle/BattleManager.h"
#include "game/battle/DefenceDeBuff.h"
#include "game/battle/HeroSkillInfo.h"
#include "game/battle/HeroSkillManager.h"

void FrostEarl::InitData(const SoldierData& data, bool enemySide, bool isRefresh) {
    AnimHeroBase::InitData(data, enemySide, isRefresh);
    HeroSkillManager::InitHeroSkill(*this);
}

void FrostEarl::FindLogic() {
    SetEnemy(nullptr);
}

void FrostEarl::PassiveSkill() {
    BattleManager* bm = BattleManager::Current();
    SoldierBase* wall = bm ? bm->wallBuilding.get() : nullptr;
    if (!wall || !HeroSkillInfo())
        return;
    // The buff takes a reduction, so the sign is turned: a value of 20 is passed as -20 and adds
    // defence.
    const float value = -HeroSkillInfo()->value;
    wall->AddBuff<DefenceDeBuff>([value](DefenceDeBuff* b) { b->SetReduceDefence(value); });
}

void FrostEarl::CheckReleaseSkill(int /*index*/) {}
