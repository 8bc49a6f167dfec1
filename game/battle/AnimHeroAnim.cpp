#include "game/battle/AnimHeroAnim.h"

#include <algorithm>

#include "game/app/Timer.h"
#include "game/battle/AnimHeroBase.h"

#if __has_include("engine/anim/Animator.h")
#include "engine/anim/Animator.h"
#define CD_UNIT_HAS_ANIMATOR 1
#endif

void AnimHeroAnim::Awake() {
    hero = GetComponentInParent<AnimHeroBase>();
#ifdef CD_UNIT_HAS_ANIMATOR
    if (!m_animator)
        m_animator = GetComponent<engine::Animator>();
#endif
}

bool AnimHeroAnim::OnMessage(const std::string& method, const std::string& arg) {
    if (method == "FrameCallback") {
        FrameCallback(arg);
        return true;
    }
    if (method == "FrameCallback_ParticleSystem") {
        FrameCallback_ParticleSystem(arg);
        return true;
    }
    return false;
}

SoldierBase* AnimHeroAnim::Hero() const {
    return hero.get();
}

void AnimHeroAnim::SetAnimatorSpeed(float value) {
    animatorSpeed = value;
#ifdef CD_UNIT_HAS_ANIMATOR
    if (engine::Animator* a = m_animator.get())
        a->SetSpeed(std::max(0.0f, value));
#endif
}

bool AnimHeroAnim::CanMove() {
    if (animatorSpeed <= 0)
        return false;
#ifdef CD_UNIT_HAS_ANIMATOR
    if (engine::Animator* a = m_animator.get()) {
        const auto info = a->GetCurrentAnimatorStateInfo(0);
        return info.IsName("Run") || info.IsName("Knight3D_Idle");
    }
#endif
    return false;
}

void AnimHeroAnim::Run() {
    SetInteger(StateParam, STATE_RUN);
}

void AnimHeroAnim::Idle() {
    SetInteger(StateParam, STATE_IDLE);
}

void AnimHeroAnim::Attack() {
    SetInteger(StateParam, STATE_ATTACK);
}

void AnimHeroAnim::Win() {
    SetInteger(StateParam, STATE_IDLE);
    SetTrigger(WinParam);
}

void AnimHeroAnim::Loser() {
    SetInteger(StateParam, STATE_IDLE);
    SetTrigger(LoserParam);
}

void AnimHeroAnim::Die() {
    SetInteger(StateParam, STATE_IDLE);
    SetTrigger(DieParam);
}

void AnimHeroAnim::RunAway() {
    SetInteger(StateParam, STATE_IDLE);
    SetTrigger(RunAwayParam);
}

void AnimHeroAnim::ReleaseSkill(int index) {
    if (AnimHeroBase* h = hero.get())
        h->SkillAttack(index);
}

void AnimHeroAnim::Injured() {
#ifdef CD_UNIT_HAS_ANIMATOR
    engine::Animator* a = m_animator.get();
    if (!a || !a->GetCurrentAnimatorStateInfo(0).IsTag("Idle"))
        return;
    if (AnimHeroBase* h = hero.get())
        h->rigid = true;
    SetInteger(RigidEnumParam, RIGID_STAGGER);
    PlayAtOnce(RigidEntryState);
#endif
}

void AnimHeroAnim::OtherAnim(int i) {
    PlayAtOnce(std::string(OtherStatePrefix) + std::to_string(i));
}

void AnimHeroAnim::Sleep() {
    if (AnimHeroBase* h = hero.get())
        h->rigid = true;
    SetInteger(RigidEnumParam, RIGID_SLEEP);
    PlayAtOnce(RigidEntryState);
}

void AnimHeroAnim::AwakeFromSleep() {
    SetInteger(RigidEnumParam, RIGID_WAKE);
}

void AnimHeroAnim::FrameCallback(const std::string& str) {
    FrameEvent(str);
}

void AnimHeroAnim::FrameCallback_ParticleSystem(const std::string& path) {
    // The named effects play once the particle and animator components are part of the battle's templates.
    (void)path;
}

void AnimHeroAnim::OnStateEnter(const engine::AnimatorStateInfo& stateInfo) {
#ifdef CD_UNIT_HAS_ANIMATOR
    if (stateInfo.IsName("Attack"))
        OnStateEnter(std::string("Attack"));
#endif
}

void AnimHeroAnim::OnStateExit(const engine::AnimatorStateInfo& stateInfo) {
#ifdef CD_UNIT_HAS_ANIMATOR
    if (stateInfo.IsTag("Rigid"))
        OnStateExit(std::string("Rigid"));
#endif
}

void AnimHeroAnim::OnStateEnter(const std::string& stateName) {
    if (stateName == "Attack")
        if (AnimHeroBase* h = hero.get())
            h->OnAttackLoopPoint();
}

void AnimHeroAnim::OnStateExit(const std::string& stateTag) {
    if (stateTag == "Rigid")
        if (AnimHeroBase* h = hero.get())
            h->rigid = false;
}

void AnimHeroAnim::StartAttackPause() {
    SetBool(AtkIdleParam, true);
    atkIdle_ = true;
    const float wait = hero ? hero->AtkSpeed() : 0.0f;
    if (atkIdleTask_)
        StopCoroutine(atkIdleTask_);
    atkIdleTask_ = Timer::Schedule(
        wait,
        [this] {
            atkIdle_ = false;
            atkIdleTask_ = {};
            SetBool(AtkIdleParam, false);
        },
        this);
}

void AnimHeroAnim::SetInteger(const char* name, int value) {
#ifdef CD_UNIT_HAS_ANIMATOR
    if (engine::Animator* a = m_animator.get())
        a->SetInteger(name, value);
#else
    (void)name;
    (void)value;
#endif
}

void AnimHeroAnim::SetBool(const char* name, bool value) {
#ifdef CD_UNIT_HAS_ANIMATOR
    if (engine::Animator* a = m_animator.get())
        a->SetBool(name, value);
#else
    (void)name;
    (void)value;
#endif
}

void AnimHeroAnim::SetTrigger(const char* name) {
#ifdef CD_UNIT_HAS_ANIMATOR
    if (engine::Animator* a = m_animator.get())
        a->SetTrigger(name);
#else
    (void)name;
#endif
}

void AnimHeroAnim::PlayAtOnce(const std::string& statePath) {
#ifdef CD_UNIT_HAS_ANIMATOR
    if (engine::Animator* a = m_animator.get())
        a->CrossFade(statePath, 0);
#else
    (void)statePath;
#endif
}
