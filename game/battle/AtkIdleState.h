#pragma once
#include "engine/anim/StateMachineBehaviour.h"

class AnimHeroAnim;

// On the pause state between two attacks: holds "AtkIdle" for the unit's AtkSpeed seconds, so one attack
// cycle is the attack clip followed by that pause.
class AtkIdleState : public engine::StateMachineBehaviour {
public:
    static constexpr const char* TYPE_NAME = "AtkIdleState";
    static constexpr const char* AtkIdle = "AtkIdle";

    AtkIdleState() { SkipsStateUpdate(this); }
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;

private:
    AnimHeroAnim* hero = nullptr;
};
