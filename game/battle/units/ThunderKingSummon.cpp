/*
 * Gives a guard a fixed life: a timer set in Start ends it, while each frame takes the elapsed
 * time off its bar.
 */
#include "game/battle/units/ThunderKingSummon.h"

#include "engine/core/Time.h"
#include "game/app/Timer.h"
#include "game/battle/units/UnitTargetRules.h"
#include "game/data/IDS.h"
#include "game/ui/BloodStrand.h"

void ThunderKingSummon::Start() {
    Timer::Schedule(
        lifeTime, [this] { SetDieState(); }, this);
}

void ThunderKingSummon::Update() {
    AnimHeroBase::Update();
    if (BloodStrand* bar = Bar())
        bar->ReduceHp(engine::Time::deltaTime());
}

int ThunderKingSummon::Injured(Damage /*damage*/) {
    // Health stays untouched, so the bar is free to show time.
    return 0;
}

void ThunderKingSummon::FindLogic() {
    SetEnemy(
        FindNearestTargets([](SoldierBase* c) { return UnitTargetRules::IdOf(c) != IDS::Demon; }).nearest);
}
