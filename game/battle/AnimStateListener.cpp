#include "game/battle/AnimStateListener.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "game/battle/IAnimListener.h"

IAnimListener* AnimStateListener::Find(engine::Animator& animator) {
    // Each animator has its own instance of this behaviour, and the listener lives as long as the animator's
    // object, so the pointer found once stays good.
    if (!listener)
        for (const auto& c : animator.gameObject()->components())
            if (auto* l = dynamic_cast<IAnimListener*>(c.get())) {
                listener = l;
                break;
            }
    return listener;
}

void AnimStateListener::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state,
                                     int /*layer*/) {
    if (IAnimListener* l = Find(animator))
        l->OnStateEnter(state);
}

void AnimStateListener::OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& state,
                                    int /*layer*/) {
    if (IAnimListener* l = Find(animator))
        l->OnStateExit(state);
}
