/*
 * Ties a buff to its unit, adds up weakening once per source buff, and unfiles the buff from the
 * unit before destroying it.
 */
#include "game/battle/BuffBase.h"

#include <algorithm>

#include "engine/core/World.h"
#include "game/battle/SoldierBase.h"

void BuffBase::Init(SoldierBase* h) {
    hero = h;
    weakenSouurces.clear();
}

void BuffBase::Weaken(BuffBase* buffBase, float v) {
    if (std::any_of(weakenSouurces.begin(), weakenSouurces.end(),
                    [buffBase](const engine::Ref<BuffBase>& r) { return r.get() == buffBase; }))
        return;
    weakenSouurces.emplace_back(buffBase);
    // A weakening of 0.7 plus 0.5 stops at 1.
    weakenVal = std::clamp(weakenVal + v, 0.0f, 1.0f);
}

void BuffBase::BuffEnd() {
    if (SoldierBase* h = hero.get())
        h->RemoveBuff(this);
    engine::Destroy(this);
}
