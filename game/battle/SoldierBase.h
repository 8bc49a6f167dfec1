#pragma once
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "game/app/MonoSingleton.h"
#include "game/battle/Damage.h"
#include "game/battle/ERoleState.h"
#include "game/battle/IBuffer.h"
#include "game/data/AttackUnitType.h"
#include "game/data/BattleData.h"
#include "game/data/SoldierData.h"
#include "game/data/SoldierModel.h"

namespace engine {
class CapsuleCollider;
class NavMeshAgent;
} // namespace engine
class BloodStrand;
class BuffBase;
class HeroSkillInfo;
class SoldierAnimBase;

// Every fighting object of the battlefield: heroes, soldiers, bosses, summons, the wall, its archers and the
// towers. It holds the side, the live numbers, the target and the state; each state installs one per-frame
// handler, and every change of state calls the leave hook of the old state and the enter hook of the new one.
// Unit kinds derive from it and override the virtual operations.
class SoldierBase : public MonoForDebug {
public:
    // The buffs filed under one buffer interface, in the order they were added.
    struct BuffEntry {
        std::type_index type;
        std::vector<engine::Ref<BuffBase>> list;
    };
    using OnDeadHandler = engine::Event<>;

    SoldierBase();
    ~SoldierBase() override;

    // The fields a unit template sets (the kinds inherit them).
    template <typename Builder> static void Reflect(Builder& t) {
        t.Field("moveSpeedRate", &SoldierBase::moveSpeedRate)
            .Field("bloodStrand", &SoldierBase::bloodStrand)
            .Field("body", &SoldierBase::body)
            .Field("isEnemy", &SoldierBase::isEnemy)
            .Field("isTarget", &SoldierBase::isTarget)
            .Field("OnlySetOneTarget", &SoldierBase::OnlySetOneTarget)
            .Field("unitType", &SoldierBase::unitType)
            .Field("hasDieAni", &SoldierBase::hasDieAni);
    }

    // --- Fields, in the order the unit is described ---
    float moveSpeedRate = 1;
    // Active buffs by buffer interface, interfaces in the order they were first used. Keys stay once made.
    std::vector<BuffEntry> buffs;
    // The bar over the unit: health, or the skill cooldown of a placed hero. Bound when the unit is authored.
    engine::Ref<BloodStrand> bloodStrand;
    // The part that turns to face the target; the unit's own transform when none.
    engine::Ref<engine::Transform> body;
    // Animation adapter, found among the children at creation (an EmptyAnim when there is none).
    engine::Ref<SoldierAnimBase> anim;
    // Navigation agent; a unit without one never walks.
    engine::Ref<engine::NavMeshAgent> agent;
    // Its height and radius give center() and radius(); a unit without one is a point on the ground.
    engine::Ref<engine::CapsuleCollider> collider;
    bool isEnemy = false;
    // Enrols in its side list at StartBattle.
    bool isTarget = false;
    // While an attacker walks to it or fights it, the unit leaves its side list so others pick other targets.
    bool OnlySetOneTarget = false;
    AttackUnitType unitType = AttackUnitType::Plane;
    BattleData battleData;
    SoldierData soldierData;
    std::shared_ptr<SoldierModel> soldierModel;
    bool isDead = false;
    // Raised first thing when the unit enters Die.
    OnDeadHandler onDeadEvent;
    // Where the unit walks when it has no target.
    engine::Ref<engine::Transform> moveTarget;
    engine::Ref<SoldierBase> m_enemy;
    // The target's attack point as seen from this unit when the target was assigned.
    engine::Vector3 enemyPos{};
    // The running turn; stopped before a new turn starts.
    engine::RoutineHandle TowardsTween;
    // What the running turn turns and where to, so a turn to the same point is not restarted every frame.
    engine::Ref<engine::Transform> towardsPart;
    engine::Vector3 towardsLook{};
    // Where the running turn starts and ends; a turn to a new point takes new ends instead of a new routine.
    struct TurnState {
        engine::Quaternion from, to;
        float elapsed = 0;
        uint64_t startFrame = 0;
    };
    std::shared_ptr<TurnState> towardsTurn;
    std::shared_ptr<::HeroSkillInfo> heroSkillInfo;
    // Damage record some kinds prepare for their skill.
    Damage skillDamage;
    bool hasDieAni = true;
    // Per-frame handler of the current state.
    void (SoldierBase::*eventingUpdate)() = nullptr;
    ERoleState m_state = ERoleState::None;
    // Set by the animation adapter while a stagger or sleep plays; blocks walking.
    bool rigid = false;

    // --- Properties ---
    float MaxHP() const { return battleData.maxHp; }
    // The stored attack folded through every attack buffer.
    float Atk() const;
    // Seconds between attacks: the stored interval divided by 1 + the attack-speed buffers.
    float AtkSpeed() const;
    float AtkRange() const { return battleData.atkRange; }
    void SetAtkRange(float v) { battleData.atkRange = v; }
    // The stored defence folded through every defence buffer.
    float Defense() const;
    float MoveSpeedRate() const { return moveSpeedRate; }
    // Also sets the agent's speed to the model's run speed times the rate.
    void SetMoveSpeedRate(float v);
    engine::NavMeshAgent* Agent() const;
    bool IsEnemy() const { return isEnemy; }
    ::HeroSkillInfo* HeroSkillInfo() const { return heroSkillInfo.get(); }
    float MpCost() const;
    SoldierBase* Enemy() const { return m_enemy.get(); }
    // Also records enemyPos when the target is not none.
    void SetEnemy(SoldierBase* e);
    ERoleState State() const { return m_state; }
    // Runs the state machine: leave hook, store, install the handler and call the enter hook.
    void SetState(ERoleState v);
    // Every buff of every list, lists in map order; a buff filed twice is listed twice.
    std::vector<BuffBase*> AllBuff() const;
    // The model's run speed (1 without a model).
    float RunSpeed() const;

    // --- Virtual operations ---
    // The unit's position raised by half the capsule height times its world scale on x.
    virtual engine::Vector3 center() const;
    virtual float radius() const;
    // Creation step: takes the agent, the collider and the adapter, and makes the empty buff map.
    void Awake() override;
    virtual void StartBattle();
    virtual void InitData(const SoldierData& data, bool isEnemy, bool isRefresh);
    virtual void PassiveSkill() {}
    // Per-frame step: the skill step, the state's handler, then walking.
    void Update() override;
    virtual void CustomFrameCallback(const std::string& /*s*/) {}
    virtual void OtherAnimEnd(int /*i*/) {}
    virtual void Towards(bool delay);
    virtual void Move();
    virtual bool InRange(SoldierBase* heroBase);
    virtual void Attack(Damage damage);
    // The health taken, truncated toward zero; 0 when the hit is refused.
    virtual int AttackForTarget(SoldierBase* target, Damage damage, bool unCheckState);
    // What an attack point needs of the attacker: heroes and wall archers aim along the camera at the
    // wall's height. A search looks it up once for all its candidates (it was a camera lookup per pair).
    struct AttackView {
        bool onWall = false;
        bool fromHook = false; // the camera direction came from UnitHooks::cameraForward
        bool hasDirection = false;
        engine::Vector3 back; // the camera's forward reversed, normalised
        float height = 0;
    };
    static AttackView ViewOf(const SoldierBase* hero);
    // The point of this unit that attacker hero aims at.
    engine::Vector3 AttackPos(SoldierBase* hero) { return AttackPos(hero, ViewOf(hero)); }
    // The centre when there is no attacker.
    engine::Vector3 AttackPos(SoldierBase* hero, const AttackView& view) {
        return hero ? AttackPosFrom(hero->transform()->position(), view) : center();
    }
    // The same for an attacker standing at heroPos: a search reads the attacker's position once for all
    // its candidates.
    virtual engine::Vector3 AttackPosFrom(engine::Vector3 heroPos, const AttackView& view);
    virtual Damage CalculationDamage(Damage damage);
    // The health taken, truncated toward zero; 0 when the hit is refused or takes nothing.
    virtual int Injured(Damage damage);
    virtual void InjuredEffect();
    virtual void GameOver(bool b);
    // The candidates: a copy of CandidateList(), then the current target (possibly twice) when
    // CandidatesEndWithTarget().
    std::vector<SoldierBase*> GetAllEnemy();
    // Where the candidates come from: the opposing side list (null outside a battle).
    virtual const std::vector<engine::Ref<SoldierBase>>* CandidateList();
    virtual bool CandidatesEndWithTarget() const { return true; }
    virtual void StaticSelf(bool /*s*/) {}
    virtual void Sleep(float time);
    // Destroys the unit's object 1 second later and stops every timed task running on it.
    virtual void Destroy();
    // Authoring set-up: binds the bar among the children when none is bound.
    virtual void Reset();
    virtual void CheckReleaseSkill(int index);
    virtual void ReleaseSkill(int index, float mpCost);
    virtual void SkillAttack(int /*index*/) {}
    virtual void OnStartFindTarget();
    virtual void OnFindTarget();
    virtual void FindLogic();
    virtual void OnFindTargetEnd(ERoleState /*next*/) {}
    virtual void OnStartMove();
    virtual void OnMoving();
    virtual void OnMovedEnd(ERoleState next);
    virtual void OnAttackEnter();
    virtual void OnAttacking() {}
    virtual void OnAttackLoopPoint();
    virtual void OnAttackEnd(ERoleState next);
    virtual void OnWining();
    virtual void OnLoser();
    virtual void OnDie();

    // --- Other operations ---
    // Health reached 0: marks the unit dead and enters Die on the next frame. Runs once per unit.
    void SetDieState();
    // Area damage from the battle controller: hits when centre is within range (three-dimensional distance).
    bool OnEnemyAOEInjured(engine::Vector3 centre, float range, Damage damage);
    // Squared planar distance from source (this unit's position when zero) to heroBase's attack point, each
    // axis multiplied by scale ((1, 1, 1) when zero).
    float Dis_Pow2(SoldierBase* heroBase, engine::Vector3 source = {}, engine::Vector3 scale = {}) {
        return Dis_Pow2Seen(heroBase, ViewOf(this), source, scale);
    }
    float Dis_Pow2Seen(SoldierBase* heroBase, const AttackView& view, engine::Vector3 source = {},
                       engine::Vector3 scale = {});
    bool IsInFindRange(SoldierBase* heroBase, float findRange);
    // The nearest candidate that the filter keeps and this unit may attack; the earliest on equal distances.
    SoldierBase* FindTargetByDis(const std::vector<SoldierBase*>& list,
                                 const std::function<bool(SoldierBase*)>& filter = {});
    // FindTargetByDis over GetAllEnemy() (nearest), and what a second such search with `other` added to
    // the filter would find (nearestOther), in one pass and without copying the list: most units look for
    // the nearest target and, when that is the wall, for the nearest besides it. The second search is
    // the one made after nearest became the current target (its list ends with nearest), unless
    // otherBeforeSetting.
    struct NearestTargets {
        SoldierBase* nearest = nullptr;
        SoldierBase* nearestOther = nullptr;
    };
    // Among more than kBigCrowdCandidates candidates, a unit searches again only every
    // kBigCrowdSearchFrames frames while what it found last stays a live candidate the same search would
    // keep: each search measures every candidate, and a crowd of hundreds made that most of a frame.
    NearestTargets FindNearestTargets(const std::function<bool(SoldierBase*)>& filter,
                                      bool (*other)(const SoldierBase*) = nullptr,
                                      bool otherBeforeSetting = false);
    static constexpr size_t kBigCrowdCandidates = 150;
    static constexpr uint64_t kBigCrowdSearchFrames = 3;
    // One of the six nearest candidates in range (depth counts three tenths), drawn uniformly.
    SoldierBase* FindTargetByDisRandom(const std::vector<SoldierBase*>& list,
                                       const std::function<bool(SoldierBase*)>& filter = {});
    // False exactly when this unit walks on the ground and attackUnit flies or stands on the wall or a tower.
    bool CheckAttackAble(AttackUnitType attackUnit) const;
    bool CanMove(ERoleState state) const;
    // True when the agent can only find a partial path to pos; false without an agent.
    bool PathPartial(engine::Vector3 pos) const;
    void AddEnemyForBattleManager(SoldierBase* e);
    void RemoveEnemyForBattleManager(SoldierBase* e);
    // A hit is taken in every state but Wining, Die and End.
    bool CanBeHit() const;
    // The skin of each side: the "hero" or "enemy" material on every "MatSkin" resource reference.
    void SetSkin_Hero_EB();
    void SetSkin_Enemy_EB();

    // Buffs. Adds a new T to the unit's object; callBack sets its values before it is filed.
    template <typename T> T* AddBuff(const std::function<void(T*)>& callBack = {}) {
        T* buff = gameObject()->AddComponent<T>();
        if (callBack)
            callBack(buff);
        AddBuff(static_cast<BuffBase*>(buff));
        return buff;
    }
    // Files an existing buff: Init, the add-pre buffers, then every buffer interface of its class.
    void AddBuff(BuffBase* buff);
    // Takes the buff out of every list; the component stays.
    void RemoveBuff(BuffBase* buff);
    // True when the map has a key for interface T, also when its list is empty.
    template <typename T> bool HasBuff() const {
        CheckBufferInterface(std::is_base_of_v<IBuffer, T> && !std::is_base_of_v<BuffBase, T>);
        return FindBuffEntry(typeid(T)) != nullptr;
    }
    // The live buffs filed under interface T, as T; empty when there is no such list.
    template <typename T> std::vector<T*> GetBuffsByType() const {
        std::vector<T*> out;
        if (const BuffEntry* e = FindBuffEntry(typeid(T)))
            for (const auto& ref : e->list)
                if (BuffBase* b = ref.get())
                    if (T* t = dynamic_cast<T*>(b))
                        out.push_back(t);
        return out;
    }
    // The list filed under type, or none.
    const BuffEntry* FindBuffEntry(std::type_index type) const;

    // Animation adapter, or none.
    SoldierAnimBase* Anim() const;
    BloodStrand* Bar() const;

protected:
    // The turning part: body, else the unit's transform.
    engine::Transform* TurnPart() const;
    // Applies the town and attribute bonuses of the player's side (once, at StartBattle).
    void SetAttributeData();
    // Skill step of the frame: the automatic cast and the cooldown refill.
    virtual void SkillStep();
    // Fades the first sprite among the children to transparent over duration, then runs done.
    void FadeOut(float duration, std::function<void()> done);
    // The side list this unit enrols in (false: the player's).
    static std::vector<engine::Ref<SoldierBase>>* OwnSideList(const SoldierBase* e);

private:
    // Whether the filter keeps c and this unit may attack it; then d is the planar squared distance from
    // self to c's attack point as seen with view.
    bool MeasureCandidate(SoldierBase* c, const std::function<bool(SoldierBase*)>& filter,
                          engine::Vector3 self, const AttackView& view, float* d) const;
    static void CheckBufferInterface(bool isInterface);
    void ApplySkin(bool enemySide);

    // SetDieState ran: the death is under way and is not started again.
    bool dieStarted_ = false;

    // The last search among a big crowd, for the next frames' same search (FindNearestTargets).
    struct SearchMemo {
        uint64_t frame = 0;
        const std::type_info* filter = nullptr;
        bool (*other)(const SoldierBase*) = nullptr;
        bool otherBeforeSetting = false;
        engine::Ref<SoldierBase> nearest, nearestOther;
        bool valid = false;
    };
    SearchMemo searchMemo_;
    // While OnMoving looks for a target again: the target it has just turned towards and found out of
    // reach.
    const SoldierBase* walkingTowards_ = nullptr;
    // The memo's answer when it may stand in for this frame's search over side; false when not.
    bool RecallSearch(const std::vector<engine::Ref<SoldierBase>>& side,
                      const std::function<bool(SoldierBase*)>& filter, bool (*other)(const SoldierBase*),
                      bool otherBeforeSetting, NearestTargets* out);
};
