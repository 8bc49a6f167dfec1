#pragma once
#include "engine/core/Component.h"

class SoldierBase;

// What the unit logic asks of its animation: run, idle, attack, win, lose, die, stagger, sleep or release a
// skill, and whether the current animation allows walking. The logic never plays animations itself.
class SoldierAnimBase : public engine::Behaviour {
public:
    virtual SoldierBase* Hero() const = 0;
    virtual float AnimatorSpeed() const = 0;
    virtual void SetAnimatorSpeed(float value) = 0;
    virtual bool CanMove() = 0;
    virtual void Run() = 0;
    virtual void Idle() = 0;
    virtual void ReleaseSkill(int index) = 0;
    virtual void Attack() = 0;
    virtual void Win() = 0;
    virtual void Loser() = 0;
    virtual void Die() = 0;
    virtual void Injured() = 0;
    virtual void OtherAnim(int i) = 0;
    virtual void Sleep() = 0;
    virtual void AwakeFromSleep() = 0;
};
