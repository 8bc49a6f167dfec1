/*
 * Opens and closes the gate by keeping a list of the defenders inside its trigger. Objects that
 * enter are filtered and listed, those that leave or die go out through Leave, and the animator is
 * triggered only when the list gains its first entry or loses its last.
 */
#include "game/battle/CityGate.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/template/TypeRegistry.h"
#include "game/app/Reg.h"
#include "game/battle/BattleManager.h"
#include "game/battle/SoldierBase.h"

using Core::Events::AppEventType;

void CityGate::Reflect(engine::TypeBuilder<CityGate>& t) {
    t.Field("_animator", &CityGate::_animator);
}

void CityGate::Awake() {
    _soldierBases.clear();
    if (!_animator)
        _animator = GetComponentInChildren<engine::Animator>(true);
    // OnDestroy removes this listener with the same event, object and method; keep the two calls
    // in step.
    Core::Reg::EventDispatcher().AddEventListener(AppEventType::SOLDIER_DIE, this, &CityGate::OnSoldierDie);
}

void CityGate::OnDestroy() {
    Core::Reg::EventDispatcher().RemoveEventListener(AppEventType::SOLDIER_DIE, this,
                                                     &CityGate::OnSoldierDie);
}

bool CityGate::IsDefender(engine::GameObject* obj) const {
    if (!obj)
        return false;
    if (obj->CompareTag(CITIZEN_TAG))
        return true;
    SoldierBase* unit = obj->GetComponent<SoldierBase>();
    BattleManager* bm = BattleManager::Current();
    // The battle's defence list decides, not a flag on the unit. Without a current BattleManager
    // only tagged citizens pass.
    return unit && bm && BattleManager::Contains(bm->defenceSoldiers, unit);
}

void CityGate::OnTriggerEnter(engine::Collider* other) {
    engine::GameObject* obj = other ? other->gameObject() : nullptr;
    if (!IsDefender(obj))
        return;
    // One entry per object, also when it carries more than one collider.
    if (std::any_of(_soldierBases.begin(), _soldierBases.end(),
                    [obj](const engine::Ref<engine::GameObject>& r) { return r.get() == obj; }))
        return;
    _soldierBases.emplace_back(obj);
    // Only the first entry opens the gate; a second defender finds it open already.
    if (_soldierBases.size() == 1)
        Trigger(OPEN_TRIGGER);
}

void CityGate::OnTriggerExit(engine::Collider* other) {
    Leave(other ? other->gameObject() : nullptr);
}

void CityGate::OnSoldierDie(Core::Events::AppEvent& evt) {
    if (!evt.value.has_value())
        return;
    // The pointer form of any_cast gives null for a payload of another type instead of throwing.
    SoldierBase* const* unit = std::any_cast<SoldierBase*>(&evt.value);
    if (unit && *unit)
        Leave((*unit)->gameObject());
}

void CityGate::Leave(engine::GameObject* obj) {
    if (!obj)
        return;
    const size_t before = _soldierBases.size();
    // Emptied references go out together with obj, so a destroyed defender cannot hold the gate
    // open beyond the next Leave.
    std::erase_if(_soldierBases,
                  [obj](const engine::Ref<engine::GameObject>& r) { return !r || r.get() == obj; });
    // An enemy leaving an empty gate has before at 0, so no close is triggered.
    if (before != 0 && _soldierBases.empty())
        Trigger(CLOSE_TRIGGER);
}

void CityGate::Trigger(const char* name) {
    if (engine::Animator* a = _animator.get())
        a->SetTrigger(name);
}
