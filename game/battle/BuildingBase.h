#pragma once
#include "engine/core/Routine.h"
#include "game/battle/AnimHeroBase.h"
#include "game/battle/BuildingUtil.h"

namespace engine {
class BoxCollider;
template <typename C> class TypeBuilder;
} // namespace engine

// A unit that never walks: the wall and the towers. It stands on a box footprint, aims at the enemy side
// only, and a building without an animator attacks on its own timer (a hit 0.3 of the attack interval into
// each cycle).
class BuildingBase : public AnimHeroBase {
public:
    // The building turns to face its target.
    bool towards = false;
    // The running attack loop of a building without an animator.
    engine::RoutineHandle attackCor;
    // The building finds targets and attacks by itself.
    bool attacker = true;
    // Its footprint; taken at creation.
    engine::Ref<engine::BoxCollider> _boxCollider;

    void Awake() override;
    // Position plus the box centre.
    engine::Vector3 center() const override;
    // Half the length of the box's size vector.
    float radius() const override;
    // The attacker's x and z clamped into the footprint, at the box centre's height; heroes and wall
    // archers then aim up along the camera to the wall's walkway height, as at any unit.
    engine::Vector3 AttackPosFrom(engine::Vector3 heroPos, const AttackView& view) override;
    // The unit's set-up, without a navigation agent.
    void InitData(const SoldierData& data, bool isEnemy, bool isRefresh) override;
    void OnStartFindTarget() override;
    void OnMoving() override {}
    void OnAttackEnter() override;
    void OnAttackEnd(ERoleState next) override;
    void OnAttackLoopPoint() override;
    // The computer's side, without the current target appended.
    const std::vector<engine::Ref<SoldierBase>>* CandidateList() override;
    bool CandidatesEndWithTarget() const override { return false; }
    void Towards(bool delay) override;
    // A fallen building stays where it stands (the death still fades it).
    void Destroy() override {}

    // True when an animator drives this building, so its clip events strike instead of the timer loop.
    bool HasOwnAnimator() const;

    static void Reflect(engine::TypeBuilder<BuildingBase>& t);

protected:
    // The footprint of _boxCollider, kept until the box or this building's placement changes; none
    // without a box.
    const BoxFootprint* Footprint() const { return footprint_.Of(_boxCollider.get()); }

    // The unit factory for the units a building carries: the unit template of the model's resource name
    // under parent at localPos, initialised for the side and facing its default direction. None when
    // the template is missing or has no unit on its root.
    static SoldierBase* CreateUnit(engine::Vector3 localPos, engine::Transform* parent,
                                   const SoldierData& data, bool enemy);
    // Takes the navigation agent off a unit that stands still on a building.
    static void RemoveAgent(SoldierBase* unit);

private:
    mutable BoxFootprint footprint_;
    void StartAttackLoop();
    void StopAttackLoop();
    engine::Routine AttackLoop();
};
