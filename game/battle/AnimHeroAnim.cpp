/*
 * Translates unit requests into animator parameters and animator reports back into unit calls.
 * Run, Idle and Attack only write the state number; stagger and sleep jump straight into the rigid
 * state and set the hero's rigid flag, which is cleared when the animator reports leaving a state
 * tagged "Rigid". Clip events arrive as text through OnMessage and go out through FrameEvent or
 * start effects. The hero is looked up in Awake, as is an animator that is not yet set, and
 * parameter writes are skipped while there is no animator.
 */
#include "game/battle/AnimHeroAnim.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "game/app/Timer.h"
#include "game/battle/AnimHeroBase.h"

void AnimHeroAnim::Awake() {
    hero = GetComponentInParent<AnimHeroBase>();
    if (!m_animator)
        m_animator = GetComponent<engine::Animator>();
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
    // The stored value stays unclamped so that stacked freezes can be counted; the animator itself
    // gets at least 0.
    animatorSpeed = value;
    if (engine::Animator* a = m_animator.get())
        a->SetSpeed(std::max(0.0f, value));
}

bool AnimHeroAnim::CanMove() {
    if (animatorSpeed <= 0)
        return false;
    if (engine::Animator* a = m_animator.get())
        return a->CurrentStateIs(0, "Run") || a->CurrentStateIs(0, "Knight3D_Idle");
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
    // The integer keeps its value until overwritten, so it is reset here; otherwise an old run or
    // attack request would still stand beside the trigger.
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
    engine::Animator* a = m_animator.get();
    if (!a || !a->CurrentStateHasTag(0, "Idle"))
        return;
    // Set only after the tag check, since a unit that never enters the rigid state would have no
    // exit to clear the flag.
    if (AnimHeroBase* h = hero.get())
        h->rigid = true;
    SetInteger(RigidEnumParam, RIGID_STAGGER);
    PlayAtOnce(RigidEntryState);
}

void AnimHeroAnim::OtherAnim(int i) {
    // Index 3 plays "Base Layer.Other.Other3".
    PlayAtOnce(std::string(OtherStatePrefix) + std::to_string(i));
}

void AnimHeroAnim::Sleep() {
    if (AnimHeroBase* h = hero.get())
        h->rigid = true;
    SetInteger(RigidEnumParam, RIGID_SLEEP);
    PlayAtOnce(RigidEntryState);
}

// Leaves the hero's rigid flag set: OnStateExit clears it once the animator has left the rigid
// state, so the unit stays rigid until then.
void AnimHeroAnim::AwakeFromSleep() {
    SetInteger(RigidEnumParam, RIGID_WAKE);
}

void AnimHeroAnim::FrameCallback(const std::string& str) {
    FrameEvent(str);
}

void AnimHeroAnim::FrameCallback_ParticleSystem(const std::string& path) {
    auto playParticles = [](engine::GameObject* go) {
        go->SetActive(true);
        for (engine::ParticleSystem* ps : go->GetComponentsInChildren<engine::ParticleSystem>())
            ps->Play();
    };
    auto playDefault = [](engine::Animator* a) {
        a->gameObject()->SetActive(true);
        a->Play("default");
    };
    static constexpr const char* kKeyPrefix = "key ";
    if (path.rfind(kKeyPrefix, 0) == 0) {
        // Drops the four characters of the prefix, so "key fire" looks up "fire"; the length must
        // follow any change to kKeyPrefix.
        const std::string key = path.substr(4);
        auto it = std::find_if(parSys.begin(), parSys.end(), [&](const Key2Par& k) { return k.key == key; });
        if (it == parSys.end())
            return;
        if (engine::ParticleSystem* ps = it->par.get())
            playParticles(ps->gameObject());
        if (engine::Animator* a = it->animator.get())
            playDefault(a);
        return;
    }
    // Any other text is a path from the parent, so it can reach siblings of this object; particles
    // win over an animator on the same child.
    engine::Transform* parent = transform()->parent();
    engine::Transform* child = parent ? parent->Find(path) : nullptr;
    if (!child)
        return;
    engine::GameObject* go = child->gameObject();
    if (go->GetComponent<engine::ParticleSystem>())
        playParticles(go);
    else if (engine::Animator* a = go->GetComponent<engine::Animator>())
        playDefault(a);
}

void AnimHeroAnim::OnStateEnter(const engine::AnimatorStateInfo& stateInfo) {
    if (stateInfo.IsName("Attack"))
        OnStateEnter(std::string("Attack"));
}

void AnimHeroAnim::OnStateExit(const engine::AnimatorStateInfo& stateInfo) {
    if (stateInfo.IsTag("Rigid"))
        OnStateExit(std::string("Rigid"));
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
    // A pause started while another runs must cancel the old timer, or a restart 0.5 s into a 2 s
    // pause would be cut off 1.5 s later.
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
    if (engine::Animator* a = m_animator.get())
        a->SetInteger(name, value);
}

void AnimHeroAnim::SetBool(const char* name, bool value) {
    if (engine::Animator* a = m_animator.get())
        a->SetBool(name, value);
}

void AnimHeroAnim::SetTrigger(const char* name) {
    if (engine::Animator* a = m_animator.get())
        a->SetTrigger(name);
}

void AnimHeroAnim::PlayAtOnce(const std::string& statePath) {
    // A fade of 0 switches without blending and waits for no transition.
    if (engine::Animator* a = m_animator.get())
        a->CrossFade(statePath, 0);
}
