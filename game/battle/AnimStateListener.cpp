/*
 * Passes an animator state's entry and exit to the first component on the animator's object that
 * implements IAnimListener. The search runs on the first event and its result is kept for this
 * instance.
 */
#include "game/battle/AnimStateListener.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "game/battle/IAnimListener.h"

IAnimListener* AnimStateListener::Listener(engine::Animator& animator) {
    // Each animator has its own instance, so the listener found once stays the right one.
    if (!looked_) {
        // Set whether or not a listener turns up, so an object without one is searched only once.
        looked_ = true;
        for (const auto& c : animator.gameObject()->components())
            if (auto* l = dynamic_cast<IAnimListener*>(c.get())) {
                listener = l;
                break;
            }
    }
    return listener;
}

void AnimStateListener::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state,
                                     int /*layer*/) {
    if (IAnimListener* l = Listener(animator))
        l->OnStateEnter(state);
}

void AnimStateListener::OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& state,
                                    int /*layer*/) {
    if (IAnimListener* l = Listener(animator))
        l->OnStateExit(state);
}
