/*
 * Drives one battle unit through a state machine. Each frame Update first deals with the skill
 * cooldown, then runs the handler the current state left in eventingUpdate, then steers the nav
 * agent towards the enemy or moveTarget. The search picks an enemy, and its range decides between
 * attacking and walking. A hit goes through the attacker's buffs into the target's Injured, which
 * lowers battleData.hp and begins the death when it reaches 0. A target marked OnlySetOneTarget is
 * taken out of its side's list while a unit walks to it or attacks it and is put back when that
 * state ends, so the two calls must stay paired. InitData has to fill battleData before
 * StartBattle scales it.
 */
#include "game/battle/SoldierBase.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "game/app/GameTimer.h"
#include "game/app/Reg.h"
#include "game/app/Timer.h"
#include "game/battle/BattleManager.h"
#include "game/battle/BuffBase.h"
#include "game/battle/EmptyAnim.h"
#include "game/battle/HeroSkillInfo.h"
#include "game/battle/HeroSkillManager.h"
#include "game/battle/SoldierAnimBase.h"
#include "game/battle/UnitCoreTypes.h"
#include "game/battle/UnitHooks.h"
#include "game/data/IDS.h"
#include "game/data/StateResRef.h"
#include "game/ui/BloodStrand.h"

using engine::Vector3;

namespace {

constexpr float kTurnTime = 0.1f;
// Shorter than kDestroyDelay on purpose of order: with a death animation the fade takes 0.9 and
// the object goes at 1.0, so the sprite is fully faded before it disappears.
constexpr float kDieFadeTime = 0.9f;
constexpr float kQuickFadeTime = 0.25f;
constexpr float kDestroyDelay = 1.0f;
constexpr float kDeathEffectDelay = 1.0f;
// Least time between two automatic casts, measured from BattleManager's preSkillTime and therefore
// shared by the heroes of a battle.
constexpr float kAutoSkillSpacing = 2.0f;
constexpr int kRandomPickCount = 6;
// How far the point a walking unit walks to may drift before its path is planned again. The nearest point
// of the wall (or of a walking target) moves a little every frame as the unit walks; planning again for
// each of those moves was most of a walker's cost, and the range checks use the exact point anyway.
constexpr float kRepathDistance = 0.1f;
constexpr const char* kHitEffect = "Injured_KnifeLight_Effect";

// The ends of a turn of t to face point, started now; false when t stands on the point.
bool AimTurn(const engine::Transform& t, Vector3 point, SoldierBase::TurnState& turn) {
    const Vector3 dir = point - t.position();
    // A direction this short (under 0.00001 units) has no usable heading, so there is no rotation
    // to aim at. The turn is left untouched in that case.
    if (dir.sqrMagnitude() < 1e-10f)
        return false;
    turn.from = t.rotation();
    turn.to = engine::Quaternion::LookRotation(dir.normalized(), Vector3::up());
    turn.elapsed = 0;
    turn.startFrame = engine::Time::frameCount();
    return true;
}

// Turns t over kTurnTime between the ends in turn, which may be re-aimed while it runs: a turn re-aimed
// in a frame moves first in the next frame, as a turn started then would.
engine::Routine TurnTowards(engine::Ref<engine::Transform> t, std::shared_ptr<SoldierBase::TurnState> turn) {
    // The condition reads the shared turn on each pass, so an AimTurn that sets elapsed back to 0
    // gives the same routine a full new turn from the current rotation.
    while (turn->elapsed < kTurnTime) {
        co_await engine::NextFrame{};
        // The part may have been destroyed while the routine was waiting for the frame.
        if (!t)
            co_return;
        if (turn->startFrame == engine::Time::frameCount())
            continue;
        turn->elapsed += engine::Time::deltaTime();
        // The clamp makes the last step land exactly on the target: an elapsed time of 0.12
        // against 0.1 would otherwise ask for 1.2 of the turn.
        t->SetRotation(
            engine::Quaternion::Slerp(turn->from, turn->to, std::min(1.0f, turn->elapsed / kTurnTime)));
    }
}

bool AgentStopped(engine::NavMeshAgent* a) {
    return a->isStopped();
}

} // namespace

SoldierBase::SoldierBase() {
    // Also keeps the registration of the unit types linked into every program that has units.
    RegisterUnitCoreTypes();
}
SoldierBase::~SoldierBase() = default;

// ----- Properties -----

float SoldierBase::Atk() const {
    // Each buff gets both the base attack and the value built up so far, and its answer replaces
    // the running value. Buffs can therefore depend on the order in which they were added.
    float a = battleData.atk;
    for (IAttackBuffer* b : GetBuffsByType<IAttackBuffer>())
        a = b->Handle(battleData.atk, a);
    return a;
}

float SoldierBase::AtkSpeed() const {
    float s = 1;
    for (IAttackSpeedBuffer* b : GetBuffsByType<IAttackSpeedBuffer>())
        s += b->Handle();
    return battleData.atkSpeed / s;
}

// Works like Atk: the base and the running value go through each defense buff in turn.
float SoldierBase::Defense() const {
    float d = battleData.defense;
    for (IDefenseBuffer* b : GetBuffsByType<IDefenseBuffer>())
        d = b->Handle(battleData.defense, d);
    return d;
}

float SoldierBase::RunSpeed() const {
    return soldierModel ? soldierModel->runSpeed : 1.0f;
}

// The agent is updated at once, and Move compares its speed with the same product every frame. If
// the formula changes here, it has to change there too, or Move will overwrite it.
void SoldierBase::SetMoveSpeedRate(float v) {
    moveSpeedRate = v;
    if (engine::NavMeshAgent* a = Agent())
        a->SetSpeed(RunSpeed() * moveSpeedRate);
}

engine::NavMeshAgent* SoldierBase::Agent() const {
    return agent.get();
}

// A unit without skill info costs nothing, so the mana checks pass for it.
float SoldierBase::MpCost() const {
    return heroSkillInfo ? heroSkillInfo->mpCost : 0.0f;
}

// Clearing the enemy leaves enemyPos at the last recorded point, so an attack made without a
// target still has somewhere to aim.
void SoldierBase::SetEnemy(SoldierBase* e) {
    m_enemy = e;
    if (e)
        enemyPos = e->AttackPos(this);
}

SoldierAnimBase* SoldierBase::Anim() const {
    return anim.get();
}

BloodStrand* SoldierBase::Bar() const {
    return bloodStrand.get();
}

// A buff is stored once under each interface type it reports, so one with two types appears twice
// here. References whose buff is gone are skipped.
std::vector<BuffBase*> SoldierBase::AllBuff() const {
    std::vector<BuffBase*> out;
    for (const BuffEntry& e : buffs)
        for (const auto& ref : e.list)
            if (BuffBase* b = ref.get())
                out.push_back(b);
    return out;
}

// The result points into buffs and must not be kept across AddBuff, which can add entries.
const SoldierBase::BuffEntry* SoldierBase::FindBuffEntry(std::type_index type) const {
    for (const BuffEntry& e : buffs)
        if (e.type == type)
            return &e;
    return nullptr;
}

void SoldierBase::CheckBufferInterface(bool isInterface) {
    if (!isInterface)
        engine::Log::Error("必须是buff接口");
}

// ----- State machine -----

void SoldierBase::SetState(ERoleState v) {
    // Asking for the current state does nothing, so neither its end nor its enter handler runs a
    // second time.
    if (v == m_state)
        return;
    // The end handler runs while m_state still holds the old state. For Attacking and Moving it
    // also gives the held target back to its list, whatever the next state is, death included.
    switch (m_state) {
    case ERoleState::Attacking:
        OnAttackEnd(v);
        break;
    case ERoleState::Moving:
        OnMovedEnd(v);
        break;
    case ERoleState::FindTarget:
        OnFindTargetEnd(v);
        break;
    default:
        break;
    }
    m_state = v;
    // The handler is stored before the enter method runs, because enter methods may change the
    // state again: OnDie and the two game-over methods go straight on to End. Setting it
    // afterwards would overwrite the choice of that inner call.
    switch (v) {
    case ERoleState::None:
    case ERoleState::End:
        eventingUpdate = nullptr;
        break;
    case ERoleState::FindTarget:
        eventingUpdate = &SoldierBase::OnFindTarget;
        OnStartFindTarget();
        break;
    case ERoleState::Moving:
        eventingUpdate = &SoldierBase::OnMoving;
        OnStartMove();
        break;
    case ERoleState::Attacking:
        eventingUpdate = &SoldierBase::OnAttacking;
        OnAttackEnter();
        break;
    // No handler is set, so the one from the previous state stays in eventingUpdate.
    case ERoleState::InSkill:
        break;
    case ERoleState::Wining:
        eventingUpdate = nullptr;
        OnWining();
        break;
    case ERoleState::Loser:
        eventingUpdate = nullptr;
        OnLoser();
        break;
    case ERoleState::Die:
        eventingUpdate = nullptr;
        OnDie();
        break;
    }
}

// ----- Life cycle -----

void SoldierBase::Awake() {
    agent = GetComponent<engine::NavMeshAgent>();
    collider = GetComponent<engine::CapsuleCollider>();
    SoldierAnimBase* found = GetComponentInChildren<SoldierAnimBase>(true);
    // CanMove answers false when there is no animation adapter, so a unit without one gets an
    // EmptyAnim in its place.
    if (!found) {
        auto* empty = gameObject()->AddComponent<EmptyAnim>();
        empty->SetHero(this);
        found = empty;
    }
    anim = found;
    buffs.clear();
}

// A bar that is already assigned is kept; only an empty reference is looked up among the children.
void SoldierBase::Reset() {
    if (!bloodStrand)
        bloodStrand = GetComponentInChildren<BloodStrand>(true);
}

Vector3 SoldierBase::center() const {
    const engine::Transform* t = transform();
    Vector3 p = t->position();
    if (engine::CapsuleCollider* c = collider.get())
        p += Vector3::up() * (c->height() * 0.5f * t->lossyScale().x);
    return p;
}

float SoldierBase::radius() const {
    if (engine::CapsuleCollider* c = collider.get())
        return c->radius();
    return 0;
}

// Makes the unit ready for use. soldierData keeps the values as given while battleData is the
// working copy that attributes and damage change. The remembered search is dropped with the enemy,
// or a unit set up again could recall a target from before. The death flags are not touched here;
// StartBattle clears them.
void SoldierBase::InitData(const SoldierData& data, bool enemySide, bool /*isRefresh*/) {
    soldierModel = data.soldierModel;
    isEnemy = enemySide;
    soldierData = data;
    battleData = data.battleData;
    ApplySkin(isEnemy);
    transform()->SetLocalScale(Vector3::one());
    moveTarget.Reset();
    SetEnemy(nullptr);
    searchMemo_ = {};
    if (BloodStrand* bar = Bar())
        bar->Init(battleData.hp, isEnemy, false);
}

// Swaps materials on the children tagged "MatSkin". Where the set has no material for the side,
// the renderer keeps the one it has.
void SoldierBase::ApplySkin(bool enemySide) {
    for (StateResRef* ref : GetComponentsInChildren<StateResRef>(true)) {
        if (ref->StateTag() != "MatSkin")
            continue;
        std::shared_ptr<engine::Material> mat = ref->Get<engine::Material>(enemySide ? "enemy" : "hero");
        if (!mat)
            continue;
        if (auto* renderer = ref->GetComponent<engine::Renderer>())
            renderer->SetMaterial(std::move(mat));
    }
}

void SoldierBase::SetSkin_Hero_EB() {
    ApplySkin(false);
}

void SoldierBase::SetSkin_Enemy_EB() {
    ApplySkin(true);
}

// Only a unit still in None starts searching; one in any other state keeps it. Attributes apply to
// the player's side alone and multiply battleData in place, so a second call without InitData in
// between would scale it twice.
void SoldierBase::StartBattle() {
    isDead = false;
    dieStarted_ = false;
    if (m_state == ERoleState::None)
        SetState(ERoleState::FindTarget);
    if (!isEnemy)
        SetAttributeData();
    // The passive skill waits for a two-frame timer. The unit may be destroyed by then, which is
    // why the callback holds a Ref and also asks whether the object is being destroyed.
    GameTimer::TimeHandle* handle = GameTimer::Timer::StartByFrame(2);
    engine::Ref<SoldierBase> self(this);
    handle->onEnd.Subscribe([self](GameTimer::TimeHandle&) {
        if (SoldierBase* s = self.get(); s && !s->gameObject()->IsDestroying())
            s->PassiveSkill();
    });
    if (isTarget)
        if (BattleManager* bm = BattleManager::Current())
            BattleManager::AddUnique(isEnemy ? bm->attackSoldiers : bm->defenceSoldiers, this);
}

// Adds up the rates from the town, the talents for this kind of unit and the entry for its army
// type, then applies the sum once. With 0.1, 0.2 and 0.05, health of 1000 becomes 1000 * 1.35 =
// 1350 rather than a compounded value. Without a battle the rates are those of a default
// TownAttribute and the talents count as 0.
void SoldierBase::SetAttributeData() {
    BattleManager* bm = BattleManager::Current();
    const ::TownAttribute town = bm ? bm->TownAttribute() : ::TownAttribute{};
    auto A = [bm](AttributeType t) { return bm ? bm->GetAttributeByType(t) : 0.0f; };
    float hpR = town.hpRate;
    float atkR = town.atkRate;
    float defR = town.defenseRate;
    float cdR = town.reduceCDRate;
    float rangeMul = 1;
    float speedDiv = 1;
    const int id = soldierData.heroId;
    // The tests form a chain, so a unit gets the talents of the first kind its id matches. The
    // wall's flat health is added before the rates: 1000 plus 200 at a rate of 0.1 ends at 1320.
    if (IDS::Wall(id)) {
        battleData.hp = battleData.hp + A(AttributeType::CastleTotalHpAdd);
        battleData.maxHp = battleData.hp;
        hpR += A(AttributeType::CastleHpAddRate);
        defR += A(AttributeType::CastleDefense);
    } else if (IDS::WallArcher(id)) {
        atkR += A(AttributeType::ArcherDamage);
        rangeMul = 1 + A(AttributeType::ArcherAttackRange);
        speedDiv = 1 + A(AttributeType::ArcherAttackSpeed);
    } else if (IDS::Hero(id)) {
        atkR += A(AttributeType::HeroDamage);
        cdR += A(AttributeType::HeroCoolDown);
    } else if (IDS::SummonedUnit(id)) {
        atkR += A(AttributeType::SummonedUnitDamage);
        hpR += A(AttributeType::SummonedUnitHp);
        defR += A(AttributeType::SummonedUnitDefense);
    }
    // The id doubles as the key of the town's per-army maps; an id that has no entry adds nothing
    // to the rate.
    const ArmyType key = static_cast<ArmyType>(id);
    auto add = [key](const std::map<ArmyType, float>& m, float& rate) {
        if (auto it = m.find(key); it != m.end())
            rate += it->second;
    };
    add(town.specific_HpRate, hpR);
    battleData.hp = battleData.hp * (1 + hpR);
    // Health and its maximum are set to the same scaled value, so the unit starts the battle at
    // full health.
    battleData.maxHp = battleData.hp;
    add(town.specific_atkRate, atkR);
    battleData.atk = battleData.atk * (1 + atkR);
    add(town.specific_DefenseRate, defR);
    battleData.defense = battleData.defense * (1 + defR);
    add(town.specific_ReduceCDRate, cdR);
    battleData.cdRate = battleData.cdRate + cdR;
    battleData.atkRange = battleData.atkRange * rangeMul;
    // Divided, as in AtkSpeed, because a smaller value means faster attacks.
    battleData.atkSpeed = battleData.atkSpeed / speedDiv;
    // InitData sized a health bar from the unscaled health, so it has to be set up again once the
    // attributes are in.
    if (BloodStrand* bar = Bar()) {
        if (bar->isCD)
            bar->Init(battleData.cdRate * (heroSkillInfo ? heroSkillInfo->cd : 0.0f), isEnemy, true);
        else
            bar->Init(battleData.maxHp, isEnemy, false);
    }
}

// Move comes last so that it follows the enemy and the state this frame's handler has just chosen.
void SoldierBase::Update() {
    if (m_state != ERoleState::None)
        SkillStep();
    if (eventingUpdate)
        (this->*eventingUpdate)();
    if (Agent())
        Move();
}

// Casts automatically when the bar is full, otherwise lets the cooldown go on. A negative amount
// passed to ReduceHp fills the bar, and IsFull then marks the skill as ready.
void SoldierBase::SkillStep() {
    BloodStrand* bar = Bar();
    const int id = soldierData.heroId;
    BattleManager* bm = BattleManager::Current();
    if (Core::Reg::IsAutoBattle && bar && bar->isCD && bar->IsFull() && IDS::IsHero(id) && heroSkillInfo &&
        UnitHooks::currentMp && UnitHooks::currentMp() >= MpCost()) {
        SoldierBase* e = Enemy();
        const float now = engine::Time::time();
        // NonRemote heroes cast without a target; the others need an enemy within attack range.
        // After a cast at time 10, the next automatic one must come later than 12. Outside a
        // battle there is no spacing.
        if ((IDS::NonRemote(id) || (e && InRange(e))) &&
            (!bm || now - bm->preSkillTime > kAutoSkillSpacing)) {
            ReleaseSkill(0, MpCost());
            if (bm)
                bm->preSkillTime = now;
            return;
        }
    }
    // The cooldown runs at the hero's cooldown rate, so the cooldown talent and the town's bonus shorten it.
    if (bar && bar->isCD)
        bar->ReduceHp(-engine::Time::deltaTime() * battleData.cdRate);
}

// The cast on request, which tells the player why it was refused. A unit without a bar has no
// cooldown to wait for, and without a currentMp hook the mana counts as 0, so only a free skill
// goes through.
void SoldierBase::CheckReleaseSkill(int index) {
    BloodStrand* bar = Bar();
    if (bar && !bar->IsFull()) {
        if (UnitHooks::showTip)
            UnitHooks::showTip("Skill On CoolDown");
        return;
    }
    const float mp = UnitHooks::currentMp ? UnitHooks::currentMp() : 0.0f;
    if (mp < MpCost()) {
        if (UnitHooks::showTip)
            UnitHooks::showTip("Mp not enough");
        return;
    }
    ReleaseSkill(index, MpCost());
}

// Checks nothing itself: SkillStep and CheckReleaseSkill test the cooldown and the mana first, and
// a new caller has to do the same. Taking the bar's whole total empties it, which starts the next
// cooldown.
void SoldierBase::ReleaseSkill(int index, float mpCost) {
    HeroSkillManager::onSkillCast(this);
    if (UnitHooks::spendMp)
        UnitHooks::spendMp(mpCost);
    if (BloodStrand* bar = Bar())
        bar->ReduceHp(bar->totalHp);
    if (SoldierAnimBase* a = Anim())
        a->ReleaseSkill(index);
}

// End covers units that have died as well as those already told the result, so neither plays a win
// or lose animation.
void SoldierBase::GameOver(bool b) {
    if (m_state == ERoleState::End)
        return;
    SetState(b ? ERoleState::Wining : ERoleState::Loser);
}

// Moves on to End within the same call, which leaves no update handler. The turn still plays out
// because it runs as a coroutine, and Move halts the agent since CanMove refuses End.
void SoldierBase::OnWining() {
    if (SoldierAnimBase* a = Anim())
        a->Win();
    SetState(ERoleState::End);
    Towards(true);
}

void SoldierBase::OnLoser() {
    if (SoldierAnimBase* a = Anim())
        a->Loser();
    SetState(ERoleState::End);
    Towards(true);
}

// Changes only the animation; m_state and its handler carry on. The timer holds a Ref because the
// adapter may be gone when the time is up.
void SoldierBase::Sleep(float time) {
    if (SoldierAnimBase* a = Anim())
        a->Sleep();
    engine::Ref<SoldierAnimBase> adapter(Anim());
    Timer::Schedule(
        time,
        [adapter] {
            if (SoldierAnimBase* a = adapter.get())
                a->AwakeFromSleep();
        },
        this);
}

// ----- Death -----

void SoldierBase::SetDieState() {
    // A unit dies once: a second lethal hit before the Die state would hand the unit to the battle controller
    // (and pay its rewards) a second time.
    if (dieStarted_)
        return;
    // Both flags are set before the Die state is reached, so searches that recall a target and the
    // code that returns targets to their lists already treat the unit as dead.
    dieStarted_ = true;
    isDead = true;
    // The model's id takes precedence over the hero id. Only ids below 10001 show the death
    // effect, placed where the unit is when the timer fires.
    const int modelId = soldierModel ? soldierModel->id : soldierData.heroId;
    if (modelId < 10001) {
        engine::Ref<SoldierBase> self(this);
        Timer::Schedule(
            kDeathEffectDelay,
            [self] {
                SoldierBase* s = self.get();
                if (!s || !UnitHooks::showEffect)
                    return;
                UnitHooks::showEffect(s->isEnemy ? "deathEnemyEffect" : "deathEffect",
                                      s->transform()->position(), nullptr, s->transform()->localScale().x);
            },
            this);
    }
    // Going through a timer keeps the death out of Injured, which calls this method and still has
    // its sound to play and its result to return.
    Timer::Schedule(
        0, [this] { SetState(ERoleState::Die); }, this);
}

// The death event and the battle manager come before the move to End, so both see the unit in
// state Die. Since this runs inside SetState(Die), the unit is in End by the time that call
// returns.
void SoldierBase::OnDie() {
    onDeadEvent();
    if (BattleManager* bm = BattleManager::Current())
        bm->OnDie(this);
    SetState(ERoleState::End);
    if (hasDieAni) {
        if (SoldierAnimBase* a = Anim())
            a->Die();
        Destroy();
        FadeOut(kDieFadeTime, {});
    } else {
        // Without a death animation the object is destroyed when the quick fade completes, not
        // after a fixed delay.
        engine::Ref<engine::GameObject> go(gameObject());
        FadeOut(kQuickFadeTime, [go] {
            if (engine::GameObject* g = go.get())
                engine::Destroy(g);
        });
    }
}

// Stops the running turn and the unit's other coroutines now, while the object stays for the delay
// so that the animation and the fade can be seen.
void SoldierBase::Destroy() {
    StopAllCoroutines();
    engine::Destroy(gameObject(), kDestroyDelay);
}

void SoldierBase::FadeOut(float duration, std::function<void()> done) {
    engine::SpriteRenderer* sprite = GetComponentInChildren<engine::SpriteRenderer>(true);
    // With no sprite to fade, done still runs after the same time. OnDie relies on it to destroy
    // units that have no death animation.
    if (!sprite) {
        if (done)
            Timer::Schedule(duration, std::move(done), this);
        return;
    }
    // The sprite can be destroyed before the tween ends, so both callbacks look it up again. Only
    // alpha changes; the tint stays as it was.
    engine::Ref<engine::SpriteRenderer> ref(sprite);
    auto tween = engine::Tween::To([ref] { return ref ? ref->color().a : 0.0f; },
                                   [ref](float a) {
                                       if (engine::SpriteRenderer* s = ref.get()) {
                                           engine::Color c = s->color();
                                           c.a = a;
                                           s->SetColor(c);
                                       }
                                   },
                                   0.0f, duration, sprite);
    if (done)
        tween.OnComplete(std::move(done));
}

// ----- Attack and damage -----

bool SoldierBase::CanBeHit() const {
    // Loser is absent because OnLoser passes on to End in the same call. A unit whose death has
    // begun but is not yet in Die is turned away by Injured instead.
    return m_state != ERoleState::Wining && m_state != ERoleState::Die && m_state != ERoleState::End;
}

void SoldierBase::Attack(Damage damage) {
    AttackForTarget(Enemy(), std::move(damage), false);
}

// Damage that arrives valid keeps its own values, while an invalid one is built here from this
// unit's data. In both cases the pre-attack buffs then write into one shared result: attack 100
// with 0.2 and 15 becomes 100 * 1.2 + 15 = 135.
Damage SoldierBase::CalculationDamage(Damage damage) {
    if (!damage.valid) {
        // Ordinary hits take the buffed attack, so attack buffs change what the unit deals.
        BattleData data = battleData;
        data.atk = Atk();
        damage = DamageCalculation::CreateDamage(this, data);
    }
    DamageStateProcessingResult s;
    for (IAttackPreBuffer* b : GetBuffsByType<IAttackPreBuffer>())
        b->Handle(damage, s);
    damage.atk = damage.atk * (1 + s.upAtk_percentage) + s.upAtk_value;
    return damage;
}

// Returns the health taken, or 0 when the hit is refused. unCheckState is for damage that lands
// apart from the attack itself, such as an area hit, when the attacker may have left Attacking.
int SoldierBase::AttackForTarget(SoldierBase* target, Damage damage, bool unCheckState) {
    if (!unCheckState && m_state != ERoleState::Attacking)
        return 0;
    if (!target || !target->CanBeHit())
        return 0;
    damage = CalculationDamage(std::move(damage));
    const bool self = !isEnemy;
    const int id = soldierData.heroId;
    engine::Ref<SoldierBase> attacker(this);
    // Injured calls this back with the final result. Side and id are captured by value so the
    // statistics still count when the attacker is gone; only its attack is then reported as 0.
    damage.delayResult = [self, id, attacker](const DamageCalculation::CalResult& r) {
        if (!UnitHooks::addStats)
            return;
        SoldierBase* a = attacker.get();
        UnitHooks::addStats(self, id, r.reduceHp, a ? a->Atk() : 0.0f);
    };
    if (UnitHooks::showEffect)
        UnitHooks::showEffect(kHitEffect, target->AttackPos(this), nullptr, transform()->localScale().x);
    return target->Injured(std::move(damage));
}

int SoldierBase::Injured(Damage damage) {
    // Health at 0 means the death has begun: further hits are refused, so the death and its rewards happen
    // once.
    if (isDead || battleData.hp <= 0)
        return 0;
    // The damage is worked out twice. The first pass gives the post buffs a provisional result to
    // react to, and only the second, made with their adjustments, is taken from the health.
    DamageStateProcessingResult pre;
    {
        auto snapshot = GetBuffsByType<IInjurePreBuffer>();
        for (IInjurePreBuffer* b : snapshot)
            b->Handle(damage, pre);
    }
    const DamageCalculation::CalResult provisional = DamageCalculation::OnDamage(this, damage, pre);
    // The final reduction starts from what the pre stage wrote, so a shield's reduction reaches the amount
    // taken; the post buffers adjust it further.
    DamageStateProcessingResult post = pre;
    {
        auto snapshot = GetBuffsByType<IInjurePostBuffer>();
        for (IInjurePostBuffer* b : snapshot)
            b->Handle(damage, provisional, post);
    }
    const DamageCalculation::CalResult result = DamageCalculation::OnDamage(this, damage, post);
    // A hit reduced to nothing ends here, with no bar, stagger, statistics or sound.
    if (result.reduceHp <= 0)
        return 0;
    BloodStrand* bar = Bar();
    if (bar && bar->gameObject()->activeSelf()) {
        bar->ShowBloodProgress();
        bar->HideBloodProgress(5);
    }
    // Health stops at 0, but the callbacks get the full amount: a hit of 45 on 30 health leaves 0
    // and reports 45. The health has to be lowered before the death check below reads it.
    battleData.hp = std::max(0.0f, battleData.hp - result.reduceHp);
    if (damage.delayResult)
        damage.delayResult(result);
    InjuredEffect();
    if (bar)
        bar->ReduceHp(result.reduceHp);
    if (UnitHooks::onReduceHp)
        UnitHooks::onReduceHp(this, result.reduceHp, result.crit);
    if (battleData.hp <= 0)
        SetDieState();
    if (!IDS::Wall(soldierData.heroId) && UnitHooks::playInjuredSound)
        UnitHooks::playInjuredSound(this);
    // The fraction is dropped, so 12.7 taken from the health is returned as 12.
    return static_cast<int>(result.reduceHp);
}

void SoldierBase::InjuredEffect() {
    if (SoldierAnimBase* a = Anim())
        a->Injured();
}

// The answer says whether the unit stands within range, height included, not whether it was hurt.
// The hit is made through the unit named in the damage, so when that one is gone nothing is dealt
// and the answer is still true.
bool SoldierBase::OnEnemyAOEInjured(Vector3 centre, float range, Damage damage) {
    if (Vector3::Distance(centre, transform()->position()) > range)
        return false;
    if (SoldierBase* role = damage.damageRole.get())
        role->AttackForTarget(this, damage, true);
    return true;
}

// ----- Targeting -----

std::vector<engine::Ref<SoldierBase>>* SoldierBase::OwnSideList(const SoldierBase* e) {
    BattleManager* bm = BattleManager::Current();
    return bm ? &bm->SideListOf(e) : nullptr;
}

const std::vector<engine::Ref<SoldierBase>>* SoldierBase::CandidateList() {
    BattleManager* bm = BattleManager::Current();
    return bm ? &bm->OpposingListOf(this) : nullptr;
}

std::vector<SoldierBase*> SoldierBase::GetAllEnemy() {
    std::vector<SoldierBase*> out;
    if (const auto* side = CandidateList()) {
        // Sized once: a crowd of hundreds grew the list through a dozen allocations per unit per frame.
        out.reserve(side->size() + 1);
        for (const auto& ref : *side)
            if (SoldierBase* s = ref.get())
                out.push_back(s);
    }
    // A target this unit has claimed is no longer in the list, so it is added here or the unit
    // could not choose it again.
    if (CandidatesEndWithTarget())
        if (SoldierBase* e = Enemy())
            out.push_back(e);
    return out;
}

// Gathers the camera data once so that a search can use it for all candidates. Only heroes and
// wall archers need it. With neither a hook nor a main camera hasDirection stays false, and
// AttackPosFrom uses the plain point on the body.
SoldierBase::AttackView SoldierBase::ViewOf(const SoldierBase* hero) {
    AttackView view;
    if (!hero)
        return view;
    const int id = hero->soldierData.heroId;
    view.onWall = IDS::Hero(id) || IDS::WallArcher(id);
    view.fromHook = static_cast<bool>(UnitHooks::cameraForward);
    if (!view.onWall)
        return view;
    Vector3 f;
    if (view.fromHook) {
        f = UnitHooks::cameraForward();
    } else if (engine::Camera* cam = engine::Camera::main()) {
        f = cam->transform()->forward();
    } else {
        return view;
    }
    view.hasDirection = true;
    view.back = -f.normalized();
    view.height = UnitHooks::wallHeight ? UnitHooks::wallHeight() : 0.0f;
    return view;
}

// Finds the point of this unit that an attacker at heroPos aims at: the edge of the body facing
// it, at the height of the centre. With the centre at (0, 1, 0), radius 0.5 and the attacker at
// (4, 3, 0), that is (0.5, 1, 0). An attacker straight above or below gets the centre itself.
Vector3 SoldierBase::AttackPosFrom(Vector3 heroPos, const AttackView& view) {
    const Vector3 c = center();
    Vector3 point = c;
    Vector3 d = heroPos - c;
    d.y = 0;
    if (d.sqrMagnitude() > 1e-12f)
        point = c + d.normalized() * radius();
    // For units on the wall the point slides along the camera's line until it reaches wall height:
    // from y = 1 to 5 with v.y = 0.8 it moves 5 times v. A level camera never meets that height,
    // and the check on v.y keeps the division from blowing up.
    if (view.onWall && view.hasDirection) {
        const Vector3 v = view.back;
        if (std::fabs(v.y) > 1e-6f)
            point = point + v * ((view.height - point.y) / v.y);
    }
    return point;
}

float SoldierBase::Dis_Pow2Seen(SoldierBase* heroBase, const AttackView& view, Vector3 source,
                                Vector3 scale) {
    // Zero stands for "not given" in both arguments: the source becomes this unit's position and
    // the scale one. The world origin therefore cannot be passed as a source.
    if (source == Vector3::zero())
        source = transform()->position();
    Vector3 d = heroBase->AttackPos(this, view) - source;
    d.y = 0;
    if (scale == Vector3::zero())
        scale = Vector3::one();
    d = Vector3::Scale(d, scale);
    return d.x * d.x + d.z * d.z;
}

// The distance runs to the edge of the target's body, not its centre. For a unit off the wall, a
// range of 2 reaches a target of radius 0.5 whose centre is 2.5 away, and the exact limit counts
// as inside.
bool SoldierBase::InRange(SoldierBase* heroBase) {
    const float r = battleData.atkRange;
    return Dis_Pow2(heroBase) <= r * r;
}

bool SoldierBase::IsInFindRange(SoldierBase* heroBase, float findRange) {
    return Dis_Pow2(heroBase) <= findRange * findRange;
}

// Only Plane and PlaneTower units are restricted: they cannot attack Fly, WallUp or HighTower.
// Every other pairing is allowed.
bool SoldierBase::CheckAttackAble(AttackUnitType attackUnit) const {
    const bool ground = unitType == AttackUnitType::Plane || unitType == AttackUnitType::PlaneTower;
    const bool raised = attackUnit == AttackUnitType::Fly || attackUnit == AttackUnitType::WallUp ||
                        attackUnit == AttackUnitType::HighTower;
    return !(ground && raised);
}

// Writes *d only when it returns true, so callers must not read the distance of a rejected
// candidate.
bool SoldierBase::MeasureCandidate(SoldierBase* c, const std::function<bool(SoldierBase*)>& filter,
                                   Vector3 self, const AttackView& view, float* d) const {
    if (!c || (filter && !filter(c)) || !CheckAttackAble(c->unitType))
        return false;
    const Vector3 diff = c->AttackPosFrom(self, view) - self;
    *d = diff.x * diff.x + diff.z * diff.z;
    return true;
}

SoldierBase* SoldierBase::FindTargetByDis(const std::vector<SoldierBase*>& list,
                                          const std::function<bool(SoldierBase*)>& filter) {
    SoldierBase* best = nullptr;
    float bestDis = std::numeric_limits<float>::max();
    const AttackView view = ViewOf(this);
    // The measure of Dis_Pow2Seen from this unit's own position, which is read once for all candidates.
    const Vector3 self = transform()->position();
    for (SoldierBase* c : list) {
        float d = 0;
        if (!MeasureCandidate(c, filter, self, view, &d))
            continue;
        // The strict comparison keeps the earlier candidate when two are equally near, so list
        // order settles ties.
        if (d < bestDis) {
            bestDis = d;
            best = c;
        }
    }
    return best;
}

// Answers two searches in one pass: the nearest candidate, and the nearest that also satisfies
// other. otherBeforeSetting tells whether the second search should count the current target or the
// one the first search is about to set.
SoldierBase::NearestTargets SoldierBase::FindNearestTargets(const std::function<bool(SoldierBase*)>& filter,
                                                            bool (*other)(const SoldierBase*),
                                                            bool otherBeforeSetting) {
    NearestTargets out;
    const auto* side = CandidateList();
    const bool big = side && side->size() > kBigCrowdCandidates;
    if (big && RecallSearch(*side, filter, other, otherBeforeSetting, &out))
        return out;
    float best = std::numeric_limits<float>::max(), bestOther = best;
    const AttackView view = ViewOf(this);
    const Vector3 self = transform()->position();
    // The same measure, in the same order, as FindTargetByDis over GetAllEnemy().
    auto measure = [&](SoldierBase* c, float* d) { return MeasureCandidate(c, filter, self, view, d); };
    float d = 0;
    if (side)
        for (const auto& ref : *side) {
            SoldierBase* c = ref.get();
            if (!measure(c, &d))
                continue;
            if (d < best) {
                best = d;
                out.nearest = c;
            }
            if (other && other(c) && d < bestOther) {
                bestOther = d;
                out.nearestOther = c;
            }
        }
    // The current target is measured last, after the list, which keeps ties the same as a search
    // over GetAllEnemy.
    if (CandidatesEndWithTarget()) {
        SoldierBase* current = Enemy();
        if (measure(current, &d)) {
            if (d < best) {
                best = d;
                out.nearest = current;
            }
            if (otherBeforeSetting && other && other(current) && d < bestOther) {
                bestOther = d;
                out.nearestOther = current;
            }
        }
        // Made after setting, the second search's list ends with the new target instead of the old one.
        if (!otherBeforeSetting && other && out.nearest && other(out.nearest) && best < bestOther)
            out.nearestOther = out.nearest;
    }
    // Filters are remembered by type, since std::function objects cannot be compared. Two filters
    // made from the same lambda with different captures look alike here, so a new caller must not
    // let captures change the answer from one frame to the next.
    if (big)
        searchMemo_ = {engine::Time::frameCount(),
                       filter ? &filter.target_type() : nullptr,
                       other,
                       otherBeforeSetting,
                       out.nearest,
                       out.nearestOther,
                       true};
    return out;
}

// Reuses the last search of a big crowd while it is recent and was asked in the same way. The
// found units are checked again but distances are not, so the choice may lag slightly behind the
// true nearest. out is written only on success.
bool SoldierBase::RecallSearch(const std::vector<engine::Ref<SoldierBase>>& side,
                               const std::function<bool(SoldierBase*)>& filter,
                               bool (*other)(const SoldierBase*), bool otherBeforeSetting,
                               NearestTargets* out) {
    const SearchMemo& m = searchMemo_;
    const uint64_t frame = engine::Time::frameCount();
    // A frame number below the stored one means the counter started over. Without that test the
    // unsigned subtraction would wrap round.
    if (!m.valid || frame < m.frame || frame - m.frame >= kBigCrowdSearchFrames || m.other != other ||
        m.otherBeforeSetting != otherBeforeSetting || m.filter != (filter ? &filter.target_type() : nullptr))
        return false;
    // A search that found nothing is made again: something may have come within reach.
    SoldierBase* nearest = m.nearest.get();
    if (!nearest)
        return false;
    // What was found must still be there for this search to find: alive, kept by the filter, attackable,
    // and in the list (a target another unit has taken since has left it) or this unit's own target.
    const bool endsWithTarget = CandidatesEndWithTarget();
    auto candidate = [&](SoldierBase* c) {
        if (c->isDead || (filter && !filter(c)) || !CheckAttackAble(c->unitType))
            return false;
        // This unit's own claim may have removed its target from the list, so the target is
        // accepted without looking there.
        if (endsWithTarget && c == Enemy())
            return true;
        return std::any_of(side.begin(), side.end(), [&](const auto& ref) { return ref.id() == c->id(); });
    };
    if (!candidate(nearest))
        return false;
    SoldierBase* nearestOther = m.nearestOther.get();
    // A valid id with no object behind it means the second target was found and has since gone,
    // which calls for a new search. An invalid id means none was found, and that answer is reused.
    if (m.nearestOther.id().valid() && (!nearestOther || !other(nearestOther) || !candidate(nearestOther)))
        return false;
    out->nearest = nearest;
    out->nearestOther = nearestOther;
    return true;
}

// Picks at random among the six best candidates within attack range, so that units do not all aim
// at the same one. Returns null when nobody is in range.
SoldierBase* SoldierBase::FindTargetByDisRandom(const std::vector<SoldierBase*>& list,
                                                const std::function<bool(SoldierBase*)>& filter) {
    std::vector<std::pair<float, SoldierBase*>> kept;
    const AttackView view = ViewOf(this);
    const Vector3 self = transform()->position();
    const float range = battleData.atkRange;
    // InRange and the depth-weighted Dis_Pow2Seen from one attack point per candidate: the same sums,
    // without a camera lookup and a second attack point for each.
    for (SoldierBase* c : list) {
        if (!c || (filter && !filter(c)))
            continue;
        const Vector3 d = c->AttackPosFrom(self, view) - self;
        if (d.x * d.x + d.z * d.z > range * range)
            continue;
        // Range uses the true distance, but for the ranking depth counts at 0.3. A unit 10 away
        // along z scores 3 * 3 = 9 and comes before one 4 away along x, which scores 16.
        const float depth = d.z * 0.3f;
        kept.emplace_back(d.x * d.x + depth * depth, c);
    }
    if (kept.empty())
        return nullptr;
    std::stable_sort(kept.begin(), kept.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    const int n = std::min(static_cast<int>(kept.size()), kRandomPickCount);
    return kept[static_cast<size_t>(engine::Random::Range(0, n))].second;
}

// Takes the nearest target, but gives up a wall for the nearest other unit if that one is already
// in range. With a wall at 1 and a soldier at 3, a range of 2 keeps the wall and a range of 4
// takes the soldier.
void SoldierBase::FindLogic() {
    const NearestTargets found =
        FindNearestTargets({}, [](const SoldierBase* c) { return !IDS::Wall(c->soldierData.heroId); });
    SetEnemy(found.nearest);
    SoldierBase* e = Enemy();
    if (e && IDS::Wall(e->soldierData.heroId)) {
        SoldierBase* other = found.nearestOther;
        if (other && InRange(other))
            SetEnemy(other);
    }
}

// Claims a target that only one unit may hold: once it is off its side's list, other units'
// searches do not find it there.
void SoldierBase::RemoveEnemyForBattleManager(SoldierBase* e) {
    if (!e || !e->OnlySetOneTarget)
        return;
    if (auto* list = OwnSideList(e))
        BattleManager::RemoveFrom(*list, e);
}

void SoldierBase::AddEnemyForBattleManager(SoldierBase* e) {
    // A dead unit has already left its list for good; putting it back would keep a battle from ending.
    if (!e || !e->OnlySetOneTarget || e->isDead)
        return;
    if (auto* list = OwnSideList(e))
        BattleManager::AddUnique(*list, e);
}

void SoldierBase::OnStartFindTarget() {
    if (SoldierAnimBase* a = Anim())
        a->Idle();
}

void SoldierBase::OnFindTarget() {
    SoldierBase* old = Enemy();
    FindLogic();
    SoldierBase* now = Enemy();
    // The old claim is released and the new one made before any state change, so the target is
    // already held when the enter methods run.
    if (now != old) {
        AddEnemyForBattleManager(old);
        RemoveEnemyForBattleManager(now);
    }
    if (!now)
        return;
    // A walker that looks again from OnMoving has just turned towards its target and found it out of
    // reach; finding the same one again, both answers stand (nothing has moved since).
    const bool sameAsWalking = now == walkingTowards_;
    if (!sameAsWalking && InRange(now)) {
        if (m_state != ERoleState::Attacking)
            SetState(ERoleState::Attacking);
    } else if (Agent()) {
        // Only units with an agent start walking. One without stays in its state and goes on
        // looking while a target is out of reach.
        moveTarget = now->transform();
        SetState(ERoleState::Moving);
    }
    if (!sameAsWalking)
        Towards(true);
}

void SoldierBase::OnStartMove() {
    if (SoldierAnimBase* a = Anim())
        a->Run();
    // Needed even though OnFindTarget has claimed the target: when the unit comes from Attacking,
    // OnAttackEnd has just put it back.
    RemoveEnemyForBattleManager(Enemy());
}

void SoldierBase::OnMoving() {
    Towards(true);
    ERoleState next = ERoleState::FindTarget;
    SoldierBase* e = Enemy();
    if (e && e->State() != ERoleState::Die) {
        if (!InRange(e)) {
            // Set only for the nested call, which can then skip the range check and the turn when
            // it finds the same target. Left set, it would make later searches skip them wrongly.
            walkingTowards_ = e;
            OnFindTarget();
            walkingTowards_ = nullptr;
            return;
        }
        next = ERoleState::Attacking;
    }
    // On arrival the enemy is kept and only the walking goal is dropped. Without a usable enemy
    // the unit goes back to searching.
    moveTarget.Reset();
    SetState(next);
}

// Gives the target back even when the next state is Attacking; OnAttackEnter then claims it again
// within the same SetState.
void SoldierBase::OnMovedEnd(ERoleState /*next*/) {
    AddEnemyForBattleManager(Enemy());
}

void SoldierBase::OnAttackEnter() {
    if (SoldierAnimBase* a = Anim())
        a->Attack();
    Towards(true);
    RemoveEnemyForBattleManager(Enemy());
}

// Looks for a better target between attacks while the current one is in reach. If the new one is
// in reach as well, the unit stays in Attacking and the enter handler does not run again.
void SoldierBase::OnAttackLoopPoint() {
    SoldierBase* e = Enemy();
    if (e && InRange(e)) {
        OnFindTarget();
        return;
    }
    // The dropped target goes back to its list, or no one else could choose it again.
    AddEnemyForBattleManager(e);
    moveTarget.Reset();
    // The enemy is cleared before the state changes, so OnAttackEnd finds none and returns nothing
    // a second time.
    SetEnemy(nullptr);
    SetState(ERoleState::FindTarget);
}

void SoldierBase::OnAttackEnd(ERoleState /*next*/) {
    AddEnemyForBattleManager(Enemy());
}

// ----- Walking and turning -----

bool SoldierBase::CanMove(ERoleState state) const {
    // Attacking is not refused here; during an attack it is the animation, or rigid, that holds
    // the unit in place.
    if (state == ERoleState::Wining || state == ERoleState::Die || state == ERoleState::End)
        return false;
    SoldierAnimBase* a = Anim();
    if (!a || !a->CanMove())
        return false;
    return !rigid;
}

bool SoldierBase::PathPartial(Vector3 pos) const {
    if (engine::NavMeshAgent* a = Agent())
        return a->IsPathPartial(pos);
    return false;
}

void SoldierBase::Move() {
    engine::NavMeshAgent* a = Agent();
    if (!a)
        return;
    SoldierBase* e = Enemy();
    engine::Transform* mt = moveTarget.get();
    if ((e || mt) && CanMove(m_state)) {
        // The enemy's attack point goes before moveTarget, which is used only when there is no
        // enemy.
        const Vector3 dest = e ? e->AttackPos(this) : mt->position();
        // A unit that has stopped walking (arrived, or its path was lost) plans for any change, or it
        // could stand just short of a point that has moved out of its reach.
        const float drift = (dest - a->destination()).sqrMagnitude();
        const float speed = RunSpeed() * moveSpeedRate;
        // Both sides are squared: a point that moved 0.05 gives 0.0025, below 0.01, and the path
        // is kept, while 0.2 gives 0.04 and plans again.
        if (drift > kRepathDistance * kRepathDistance || (drift > 0 && !a->hasPath())) {
            a->SetDestination(dest);
            a->SetSpeed(speed);
        } else if (a->speed() != speed) {
            // A slow or a haste reaches a walker at once, not at its next plan.
            a->SetSpeed(speed);
        }
        if (AgentStopped(a))
            a->SetIsStopped(false);
    } else if (!AgentStopped(a)) {
        a->SetVelocity(Vector3::zero());
        a->SetIsStopped(true);
    }
}

// Units with a separate body turn only that part; the others turn as a whole.
engine::Transform* SoldierBase::TurnPart() const {
    if (engine::Transform* b = body.get())
        return b;
    return transform();
}

// Faces the enemy, else moveTarget, else the way the part's parent faces. With delay the turn is
// spread over kTurnTime by a coroutine, otherwise it happens at once.
void SoldierBase::Towards(bool delay) {
    engine::Transform* part = TurnPart();
    // Nothing below moves the part before it turns, so its position is read once.
    const Vector3 at = part->position();
    Vector3 look;
    if (SoldierBase* e = Enemy())
        look = e->AttackPos(this);
    else if (engine::Transform* mt = moveTarget.get())
        look = mt->position();
    else {
        engine::Transform* parent = part->parent();
        look = at + (parent ? parent->forward() : Vector3::forward());
    }
    // Levelled to the part's own height so that a higher or lower target does not tilt it.
    look.y = at.y;
    if (!delay) {
        if ((look - at).sqrMagnitude() > 1e-10f)
            part->LookAt(look, Vector3::up());
        return;
    }
    // Units ask every frame while they walk or look for a target; a turn already heading for this point
    // goes on rather than starting over from where it has got to.
    const bool running =
        TowardsTween && towardsTurn && towardsPart.get() == part && IsCoroutineRunning(TowardsTween);
    if (running && look == towardsLook)
        return;
    towardsLook = look;
    // The running turn of this part takes the new point; starting a routine per unit per frame was a
    // good part of a battle's routine cost.
    if (running && AimTurn(*part, look, *towardsTurn))
        return;
    if (TowardsTween)
        StopCoroutine(TowardsTween);
    // The old turn is forgotten before the new one is aimed. If the part stands on the point, the
    // method ends here and no turn is left running.
    TowardsTween = {};
    towardsPart = part;
    auto turn = std::make_shared<TurnState>();
    if (!AimTurn(*part, look, *turn))
        return;
    // Shared with the routine, so that a later call can aim the same turn again while it runs.
    towardsTurn = turn;
    TowardsTween = StartCoroutine(TurnTowards(engine::Ref<engine::Transform>(part), std::move(turn)));
}

// ----- Buffs -----

void SoldierBase::AddBuff(BuffBase* buff) {
    if (!buff)
        return;
    // Init comes first so that the buffs already on the unit receive one that knows its owner. The
    // new buff is listed only after they have handled it, so it never handles its own arrival.
    buff->Init(this);
    for (IAddBuffPreBuffer* pre : GetBuffsByType<IAddBuffPreBuffer>())
        pre->Handle(buff);
    // Filed under each interface it reports, which is where GetBuffsByType finds it. An interface
    // missing from that list means the matching calculation passes the buff by.
    for (const std::type_index& type : buff->BufferInterfaces()) {
        auto it =
            std::find_if(buffs.begin(), buffs.end(), [&](const BuffEntry& e) { return e.type == type; });
        if (it == buffs.end()) {
            buffs.push_back(BuffEntry{type, {}});
            it = buffs.end() - 1;
        }
        it->list.emplace_back(buff);
    }
}

// Takes the buff out of every type it was filed under. Emptied entries stay and are used again by
// the next buff of that type.
void SoldierBase::RemoveBuff(BuffBase* buff) {
    for (BuffEntry& e : buffs)
        std::erase_if(e.list, [buff](const engine::Ref<BuffBase>& r) { return r.get() == buff; });
}
