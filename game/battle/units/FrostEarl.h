#pragma once
#include "game/battle/AnimHeroBase.h"

// Frost Earl: a support hero who strikes nothing; his frost guard raises the castle wall's defence by the
// skill value for the whole battle. The guard is passive: tapping him casts nothing.
class FrostEarl : public AnimHeroBase {
public:
    void InitData(const SoldierData& data, bool isEnemy, bool isRefresh) override;
    // Chooses no target, so the hero never enters Attacking by itself.
    void FindLogic() override;
    // The wall takes a defence buff of the skill value (a debuff of minus the value).
    void PassiveSkill() override;
    // A passive skill is never cast.
    void CheckReleaseSkill(int index) override;

protected:
    void SkillStep() override {}
};
