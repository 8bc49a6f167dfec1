#pragma once
#include "game/battle/AnimHeroBase.h"

// Alchemist: a support hero who strikes nothing; his transmutation makes every kill pay more coins.
// The bonus is passive: tapping him casts nothing.
class Alchemist : public AnimHeroBase {
public:
    void InitData(const SoldierData& data, bool isEnemy, bool isRefresh) override;
    // Chooses no target, so the hero never enters Attacking by itself.
    void FindLogic() override;
    // The base, then the skill value joins the battle's BonusGold total.
    void StartBattle() override;
    // A passive skill is never cast.
    void CheckReleaseSkill(int index) override;

protected:
    void SkillStep() override {}
};
