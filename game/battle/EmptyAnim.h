#pragma once
#include "engine/core/Object.h"
#include "game/battle/SoldierAnimBase.h"

// The adapter of a unit without animation: plays nothing and never lets the unit walk.
class EmptyAnim : public SoldierAnimBase {
public:
    SoldierBase* Hero() const override;
    void SetHero(SoldierBase* hero);
    float AnimatorSpeed() const override { return animatorSpeed; }
    void SetAnimatorSpeed(float value) override { animatorSpeed = value; }
    bool CanMove() override { return false; }
    void Run() override {}
    void Idle() override {}
    void ReleaseSkill(int /*index*/) override {}
    void Attack() override {}
    void Win() override {}
    void Loser() override {}
    void Die() override {}
    void Injured() override {}
    void OtherAnim(int /*i*/) override {}
    void Sleep() override {}
    void AwakeFromSleep() override {}

private:
    engine::Ref<SoldierBase> hero;
    float animatorSpeed = 1;
};
