/*
 * Halves the unit's speed rate and attaches an effect in Init, then undoes both in BuffEnd, which
 * a timer calls. The unit's death recycles the effect early and leaves the speed as it is. ended_
 * keeps the restoring step from running twice, which would double the speed.
 */
#include "game/battle/IceBuff.h"

#include "game/app/Timer.h"
#include "game/battle/SoldierBase.h"
#include "game/battle/UnitHooks.h"

void IceBuff::Init(SoldierBase* h) {
    BuffBase::Init(h);
    if (!h)
        return;
    if (UnitHooks::showEffect)
        effect = UnitHooks::showEffect("IceEffect", h->transform()->position(), h->transform(), 1.0f);
    if (engine::Behaviour* e = effect.get())
        e->transform()->SetLocalPosition(engine::Vector3::zero());
    engine::Ref<IceBuff> self(this);
    deadToken_ = h->onDeadEvent.Subscribe([self] {
        if (IceBuff* b = self.get())
            b->RecycleEffect();
    });
    h->SetMoveSpeedRate(h->MoveSpeedRate() * SPEED_FACTOR);
    // Timed on the unit, so the freeze ends with the unit if it goes first.
    Timer::Schedule(
        FREEZE_TIME,
        [self] {
            if (IceBuff* b = self.get())
                b->BuffEnd();
        },
        h);
}

void IceBuff::RecycleEffect() {
    if (engine::Behaviour* e = effect.get())
        if (UnitHooks::recycleEffect)
            UnitHooks::recycleEffect(e);
    effect.Reset();
}

void IceBuff::BuffEnd() {
    if (ended_)
        return;
    ended_ = true;
    RecycleEffect();
    if (SoldierBase* h = hero.get()) {
        h->onDeadEvent.Unsubscribe(deadToken_);
        // The 2 is the inverse of SPEED_FACTOR (0.5) and must change with it: 1.2 drops to 0.6 and
        // comes back to 1.2.
        h->SetMoveSpeedRate(h->MoveSpeedRate() * 2);
    }
    BuffBase::BuffEnd();
}

void IceBuff::OnDestroy() {
    if (SoldierBase* h = hero.get())
        h->onDeadEvent.Unsubscribe(deadToken_);
}
