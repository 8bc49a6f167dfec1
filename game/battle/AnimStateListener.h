#pragma once
#include "engine/anim/StateMachineBehaviour.h"

class IAnimListener;

// Forwards the entry and exit of the state it sits on to the animation listener on the animator's object
// (the unit's adapter).
class AnimStateListener : public engine::StateMachineBehaviour {
public:
    // Found on the animator's object on first use.
    IAnimListener* listener = nullptr;

    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;

private:
    IAnimListener* Find(engine::Animator& animator);
};
