#pragma once
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/battle/IAnimListener.h"
#include "game/battle/SoldierAnimBase.h"

namespace engine {
class Animator;
class ParticleSystem;
} // namespace engine
class AnimHeroBase;

// The animator-driven adapter: requests become animator parameters, and the animator's events become unit
// calls (hit frames, skill frames, custom frames, the start of every attack cycle, the end of a stagger).
class AnimHeroAnim : public SoldierAnimBase, public IAnimListener {
public:
    // A named effect that frames can start.
    struct Key2Par {
        std::string key;
        engine::Ref<engine::ParticleSystem> par;
        engine::Ref<engine::Animator> animator;

        template <typename Builder> static void Reflect(Builder& t) {
            t.Field("key", &Key2Par::key).Field("par", &Key2Par::par).Field("animator", &Key2Par::animator);
        }
    };

    // Animator parameters and states the adapter drives.
    static constexpr const char* StateParam = "State";
    static constexpr const char* SkillIndexParam = "SkillIndex";
    static constexpr const char* WinParam = "Win";
    static constexpr const char* LoserParam = "Loser";
    static constexpr const char* DieParam = "Die";
    static constexpr const char* RunAwayParam = "RunAway";
    static constexpr const char* RigidEnumParam = "RigidEnum";
    static constexpr const char* AtkIdleParam = "AtkIdle";
    static constexpr const char* RigidEntryState = "Base Layer.Rigid.EntryState";
    static constexpr const char* OtherStatePrefix = "Base Layer.Other.Other";
    // "State" values.
    static constexpr int STATE_IDLE = 0;
    static constexpr int STATE_RUN = 2;
    static constexpr int STATE_ATTACK = 3;
    // "RigidEnum" values.
    static constexpr int RIGID_WAKE = 0;
    static constexpr int RIGID_STAGGER = 1;
    static constexpr int RIGID_SLEEP = 2;

    float animatorSpeed = 1;
    engine::Ref<engine::Animator> m_animator;
    std::vector<Key2Par> parSys;
    // Raised for every animation frame event.
    engine::Event<const std::string&> FrameEvent;
    engine::Ref<AnimHeroBase> hero;

    template <typename Builder> static void Reflect(Builder& t) {
        t.Field("m_animator", &AnimHeroAnim::m_animator).Field("parSys", &AnimHeroAnim::parSys);
    }

    void Awake() override;
    bool OnMessage(const std::string& method, const std::string& arg) override;

    SoldierBase* Hero() const override;
    float AnimatorSpeed() const override { return animatorSpeed; }
    // Negative speeds are applied as 0.
    void SetAnimatorSpeed(float value) override;
    // Only in the "Run" and "Knight3D_Idle" states, and never while the animator stands still.
    bool CanMove() override;
    void Run() override;
    void Idle() override;
    void ReleaseSkill(int index) override;
    void Attack() override;
    void Win() override;
    void Loser() override;
    void Die() override;
    void RunAway();
    // Staggers the unit, only from a state tagged "Idle".
    void Injured() override;
    void OtherAnim(int i) override;
    void Sleep() override;
    void AwakeFromSleep() override;

    // Animation events placed in the clips.
    void FrameCallback(const std::string& str);
    void FrameCallback_ParticleSystem(const std::string& path);

    void OnStateEnter(const engine::AnimatorStateInfo& stateInfo) override;
    void OnStateExit(const engine::AnimatorStateInfo& stateInfo) override;
    // The state reports by name and tag: entering "Attack" starts an attack cycle, leaving a "Rigid"-tagged
    // state ends the stagger.
    void OnStateEnter(const std::string& stateName);
    void OnStateExit(const std::string& stateTag);

    // The pause between two attacks: "AtkIdle" is true for the unit's AtkSpeed seconds, read now.
    void StartAttackPause();
    bool AttackPauseRunning() const { return atkIdle_; }

private:
    void SetInteger(const char* name, int value);
    void SetBool(const char* name, bool value);
    void SetTrigger(const char* name);
    void PlayAtOnce(const std::string& statePath);
    bool atkIdle_ = false;
    engine::RoutineHandle atkIdleTask_;
};
