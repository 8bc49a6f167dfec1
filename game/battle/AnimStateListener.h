#pragma once
#include "engine/anim/StateMachineBehaviour.h"

class IAnimListener;

// On an animator state: forwards its entry and exit to the IAnimListener on the animator's object.
class AnimStateListener : public engine::StateMachineBehaviour {
public:
    static constexpr const char* TYPE_NAME = "AnimStateListener";

    AnimStateListener() { SkipsStateUpdate(this); }
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;

private:
    IAnimListener* Listener(engine::Animator& animator);
    IAnimListener* listener = nullptr;
    bool looked_ = false;
};
