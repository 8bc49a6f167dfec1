/*
 * Runs a burst of fast shots as the hero's skill. ReleaseSkill speeds up the animation and the
 * attack, adds the buff and starts the count. Attack counts the shots, and EndSkill puts
 * everything back after the last one or when the game is over. fastShooting_ tells whether there
 * is anything to undo.
 */
#include "game/battle/units/RobinHood.h"

#include "engine/core/World.h"
#include "game/battle/AttackBuff.h"
#include "game/battle/HeroSkillInfo.h"
#include "game/battle/HeroSkillManager.h"
#include "game/battle/SoldierAnimBase.h"

void RobinHood::InitData(const SoldierData& data, bool enemySide, bool isRefresh) {
    ShooterAnimHero::InitData(data, enemySide, isRefresh);
    HeroSkillManager::InitHeroSkill(*this);
}

void RobinHood::ReleaseSkill(int index, float mpCost) {
    ShooterAnimHero::ReleaseSkill(index, mpCost);
    // A second storm while one runs starts the count again without losing the normal interval.
    EndSkill();
    if (SoldierAnimBase* a = Anim())
        a->SetAnimatorSpeed(FAST_ANIM_SPEED);
    savedAtkSpeed_ = battleData.atkSpeed;
    battleData.atkSpeed = FAST_ATK_SPEED;
    shootCount_ = 0;
    fastShooting_ = true;
    SetState(ERoleState::Attacking);
    // Without skill data the buff is still added, with a rate of 0.
    const float rate = HeroSkillInfo() ? HeroSkillInfo()->value : 0.0f;
    skillBuff_ = AddBuff<AttackBuff>([rate](AttackBuff* b) { b->SetValue(rate); });
    HeroSkillManager::ShowCastEffect(*this, SKILL_EFFECT_NAME);
}

void RobinHood::Attack(Damage damage) {
    ShooterAnimHero::Attack(std::move(damage));
    if (!fastShooting_)
        return;
    // Counted after the base attack, so the last shot still goes out under the buff.
    if (++shootCount_ >= FAST_SHOOT_COUNT)
        EndSkill();
}

void RobinHood::GameOver(bool b) {
    ShooterAnimHero::GameOver(b);
    EndSkill();
}

void RobinHood::EndSkill() {
    // Without this check, GameOver outside a burst would overwrite the attack speed with an old
    // saved value.
    if (!fastShooting_)
        return;
    fastShooting_ = false;
    if (AttackBuff* buff = skillBuff_.get()) {
        RemoveBuff(buff);
        engine::Destroy(buff);
    }
    skillBuff_.Reset();
    if (SoldierAnimBase* a = Anim())
        a->SetAnimatorSpeed(1);
    battleData.atkSpeed = savedAtkSpeed_;
}
