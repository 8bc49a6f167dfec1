/*
 * Adds defense to the injury reduction of each hit until its time or capacity runs out. Update
 * counts the time down, Handle spends the capacity, and both finish through BuffEnd, where ended_
 * makes further calls do nothing.
 */
#include "game/battle/ShieldBuff.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "game/battle/SoldierBase.h"
#include "game/battle/UnitHooks.h"

void ShieldBuff::InitByTime(float d, float t) {
    defense = d;
    time = t;
}

void ShieldBuff::InitByHP(float d, float capacity) {
    defense = d;
    hp = capacity;
}

void ShieldBuff::Init(SoldierBase* h) {
    BuffBase::Init(h);
    if (!h || shieldName.empty() || !UnitHooks::showEffect)
        return;
    effect = UnitHooks::showEffect(shieldName, h->transform()->position(), h->transform(), 1.0f);
    if (engine::Behaviour* e = effect.get())
        e->transform()->SetLocalScale(engine::Vector3::one());
}

void ShieldBuff::Update() {
    if (ended_ || time <= 0)
        return;
    time -= engine::Time::deltaTime();
    if (time <= 0)
        BuffEnd();
}

void ShieldBuff::Handle(Damage damage, DamageStateProcessingResult& s) {
    if (ended_)
        return;
    if (hp >= 0) {
        // Capacity pays for the damage left after the reductions gathered so far, before this
        // shield's own: with atk 100, 0.2 and 10 already in s, the cost is 0.8 * 100 - 10 = 70.
        // The max keeps a strong reduction from refilling hp.
        const float a =
            std::max(0.0f, (1 - s.injuryReduction_percentage) * damage.atk - s.injuryReduction_value);
        hp -= a;
        if (hp <= 0) {
            // The hit that breaks the shield is still reduced by it.
            s.injuryReduction_percentage += defense;
            BuffEnd();
            return;
        }
    }
    s.injuryReduction_percentage += defense;
}

void ShieldBuff::BuffEnd() {
    if (ended_)
        return;
    ended_ = true;
    BuffBase::BuffEnd();
    if (engine::Behaviour* e = effect.get())
        if (UnitHooks::recycleEffect)
            UnitHooks::recycleEffect(e);
    effect.Reset();
}
