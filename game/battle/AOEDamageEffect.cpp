/*
 * Counts frame time after SetDamageData and, once startTime is reached, hands position, range and
 * damage to the current battle manager, then reports the units hit. SetDamageData must run for
 * each showing, because it rearms the one-shot flag.
 */
#include "game/battle/AOEDamageEffect.h"

#include "engine/core/Time.h"
#include "engine/template/TypeRegistry.h"
#include "game/battle/BattleManager.h"

void AOEDamageEffect::Reflect(engine::TypeBuilder<AOEDamageEffect>& t) {
    t.Base<BaseEffect>();
}

void AOEDamageEffect::SetDamageData(float r, Damage d, float start,
                                    std::function<void(const std::vector<SoldierBase*>&)> onHit) {
    range = r;
    damage = std::move(d);
    startTime = start;
    onHitAction = std::move(onHit);
    if (startTime > duration)
        duration = startTime;
    damageTimer = 0;
    isDamaged = false;
}

void AOEDamageEffect::Update() {
    damageTimer += engine::Time::deltaTime();
    if (!isDamaged && damageTimer >= startTime) {
        // Set before the call, so a callback that calls SetDamageData again keeps its new arming.
        isDamaged = true;
        OnDamage();
    }
    // Last, because the base may recycle the effect in this very frame, for instance when
    // startTime equals duration.
    BaseEffect::Update();
}

void AOEDamageEffect::OnDamage() {
    std::vector<SoldierBase*> units;
    if (BattleManager* bm = BattleManager::Current())
        units = bm->OnAOEDamageHappen(transform()->position(), range, damage);
    if (onHitAction)
        onHitAction(units);
}
