#pragma once
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Object.h"

class AnimHeroAnim;

// On the pause state between two attacks: the pause lasts the unit's time between attacks, read when it
// starts; the animator leaves the state when "AtkIdle" turns false.
class AtkIdleState : public engine::StateMachineBehaviour {
public:
    static constexpr const char* AtkIdle = "AtkIdle";

    // The adapter on the animator's object, found on first entry.
    engine::Ref<AnimHeroAnim> hero;

    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;
};
