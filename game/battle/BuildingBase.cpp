/*
 * Adapts the animated unit to something that stands still: aiming goes to a box footprint and the
 * navigation agent is removed after set-up. Entering the attack state starts a timer coroutine
 * when no animator is present, and leaving the state stops it. Most overrides run the inherited
 * step and then adjust its outcome, while the attacker and towards flags switch target finding and
 * turning off. CreateUnit builds the units that a building carries.
 */
#include "game/battle/BuildingBase.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/template/Instantiate.h"
#include "engine/template/TypeRegistry.h"
#include "game/battle/AnimHeroAnim.h"
#include "game/battle/BattleManager.h"
#include "game/battle/BuildingUtil.h"
#include "game/battle/UnitHooks.h"
#include "game/battle/units/UnitKinds.h"
#include "game/data/IDS.h"
#include "game/ui/BloodStrand.h"

#if __has_include("engine/nav/NavMeshAgent.h")
#include "engine/nav/NavMeshAgent.h"
#define CD_BUILDING_HAS_NAV 1
#endif

#if __has_include("engine/anim/Animator.h")
#include "engine/anim/Animator.h"
#endif

using engine::Vector3;

namespace {
// Share of the attack interval before the hit lands; the rest of the cycle follows it.
constexpr float kHitShare = 0.3f;
} // namespace

void BuildingBase::Reflect(engine::TypeBuilder<BuildingBase>& t) {
    SoldierBase::Reflect(t);
    t.Field("towards", &BuildingBase::towards).Field("attacker", &BuildingBase::attacker);
}

void BuildingBase::Awake() {
    AnimHeroBase::Awake();
    _boxCollider = GetComponent<engine::BoxCollider>();
}

Vector3 BuildingBase::center() const {
    const engine::BoxCollider* box = _boxCollider.get();
    // The cached footprint centre applies only when the box sits on this unit's own object.
    // Otherwise the box's local centre is turned by this unit's rotation and added to this unit's
    // position.
    if (box && box->transform() == transform())
        return Footprint()->center;
    Vector3 p = transform()->position();
    if (box)
        p += transform()->rotation() * box->center();
    return p;
}

float BuildingBase::radius() const {
    // A box of size (2, 3, 6) has a diagonal of 7, so the radius is 3.5.
    if (const engine::BoxCollider* box = _boxCollider.get())
        return box->size().magnitude() * 0.5f;
    return SoldierBase::radius();
}

Vector3 BuildingBase::AttackPosFrom(Vector3 heroPos, const AttackView& view) {
    const BoxFootprint* box = Footprint();
    if (!box)
        return SoldierBase::AttackPosFrom(heroPos, view);
    Vector3 point = box->ClosestPos(heroPos);
    point.y = center().y;
    if (view.onWall && view.fromHook) {
        const Vector3 v = view.back;
        // Slides the point along view.back until it reaches view.height. From y 1 to height 4 with
        // v (0, 0.5, -1) the factor is 6, which moves the point by (0, 3, -6). A nearly level v
        // could never reach the height and would divide by almost zero, so the point then stays.
        if (std::fabs(v.y) > 1e-6f)
            point = point + v * ((view.height - point.y) / v.y);
    }
    return point;
}

void BuildingBase::InitData(const SoldierData& data, bool enemySide, bool isRefresh) {
    AnimHeroBase::InitData(data, enemySide, isRefresh);
    RemoveAgent(this);
}

void BuildingBase::RemoveAgent(SoldierBase* unit) {
    if (!unit)
        return;
#ifdef CD_BUILDING_HAS_NAV
    if (engine::NavMeshAgent* a = unit->agent.get())
        engine::Destroy(a);
#endif
    // The reference is dropped even when the build has no navigation header, so later code finds
    // no agent either way.
    unit->agent.Reset();
}

void BuildingBase::OnStartFindTarget() {
    AnimHeroBase::OnStartFindTarget();
    // Cleared after the inherited call, so a building that does not attack keeps no handler set
    // during it.
    if (!attacker)
        eventingUpdate = nullptr;
}

bool BuildingBase::HasOwnAnimator() const {
    const AnimHeroAnim* a = animAnim.get();
    return a && a->m_animator;
}

void BuildingBase::OnAttackEnter() {
    AnimHeroBase::OnAttackEnter();
    if (!HasOwnAnimator()) {
        // Stopping first keeps a repeated entry from leaving two loops running, of which attackCor
        // could stop only the newer.
        StopAttackLoop();
        StartAttackLoop();
    }
}

void BuildingBase::OnAttackEnd(ERoleState next) {
    AnimHeroBase::OnAttackEnd(next);
    StopAttackLoop();
}

void BuildingBase::OnAttackLoopPoint() {
    if (attacker)
        AnimHeroBase::OnAttackLoopPoint();
}

const std::vector<engine::Ref<SoldierBase>>* BuildingBase::CandidateList() {
    BattleManager* bm = BattleManager::Current();
    return bm ? &bm->attackSoldiers : nullptr;
}

void BuildingBase::Towards(bool delay) {
    if (towards)
        AnimHeroBase::Towards(delay);
}

void BuildingBase::StartAttackLoop() {
    attackCor = StartCoroutine(AttackLoop());
}

void BuildingBase::StopAttackLoop() {
    if (attackCor)
        StopCoroutine(attackCor);
    // An emptied handle makes a second stop harmless.
    attackCor = {};
}

engine::Routine BuildingBase::AttackLoop() {
    // The interval is read once: a speed buff takes effect from the next time the building starts attacking.
    const float interval = battleData.atkSpeed;
    for (;;) {
        // With an interval of 2 seconds the hit comes at 0.6 and the loop point 1.4 seconds later,
        // so each cycle lasts the full interval.
        co_await engine::WaitForSeconds{kHitShare * interval};
        Attack(Damage{});
        co_await engine::WaitForSeconds{(1 - kHitShare) * interval};
        OnAttackLoopPoint();
    }
}

SoldierBase* BuildingBase::CreateUnit(Vector3 localPos, engine::Transform* parent, const SoldierData& data,
                                      bool enemy) {
    if (!data.soldierModel) {
        engine::Log::Error("no unit model for id " + std::to_string(data.heroId));
        return nullptr;
    }
    engine::GameObject* go = engine::Instantiate(UnitKinds::PrefabPath(*data.soldierModel), parent, false);
    if (!go)
        return nullptr;
    SoldierBase* unit = engine::RootComponentOrDiscard<SoldierBase>(go);
    if (!unit)
        return nullptr;
    unit->InitData(data, enemy, false);
    // Placed after InitData, so localPos overrides any position set there, and before Towards,
    // which then works from the final place.
    unit->transform()->SetLocalPosition(localPos);
    unit->Towards(false);
    return unit;
}
