/*
 * Hands the pause to the hero adapter on entry, or clears the flag at once without one, as no
 * timer would end the pause.
 */
#include "game/battle/AtkIdleState.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "game/battle/AnimHeroAnim.h"

void AtkIdleState::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& /*state*/,
                                int /*layer*/) {
    if (!hero)
        hero = animator.gameObject()->GetComponent<AnimHeroAnim>();
    if (hero)
        hero->StartAttackPause();
    else
        animator.SetBool(AtkIdle, false);
}
