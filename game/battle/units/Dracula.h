#pragma once
#include "game/battle/ShooterAnimHero.h"

// Dracula: a hero who shoots the nearest enemy; every bite he lands mends the castle wall by the skill value
// times the health it took. The wall mends in whole points; the fractions carry over to the next bite, so
// over a battle the wall gets back exactly its share. The pact is passive: tapping him casts nothing.
class Dracula : public ShooterAnimHero {
public:
    void InitData(const SoldierData& data, bool isEnemy, bool isRefresh) override;
    // The base hit, then the wall mends.
    int AttackForTarget(SoldierBase* target, Damage damage, bool unCheckState) override;
    // A passive skill is never cast.
    void CheckReleaseSkill(int index) override;

    // The part of a point not yet given to the wall.
    float Remainder() const { return remainder_; }

protected:
    void SkillStep() override {}

private:
    float remainder_ = 0;
};
