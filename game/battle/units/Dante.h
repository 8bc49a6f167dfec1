#pragma once
#include "game/battle/AnimHeroBase.h"

// Dante: a support hero who strikes nothing; his verses make every kill give more experience.
// The bonus is passive: tapping him casts nothing.
class Dante : public AnimHeroBase {
public:
    void InitData(const SoldierData& data, bool isEnemy, bool isRefresh) override;
    // Chooses no target, so the hero never enters Attacking by itself.
    void FindLogic() override;
    // The base, then the skill value joins the battle's BonusExp total.
    void StartBattle() override;
    // A passive skill is never cast.
    void CheckReleaseSkill(int index) override;

protected:
    void SkillStep() override {}
};
