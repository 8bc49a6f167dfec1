/*
 * Lets the base strike first, then shows the effect where the current target stands, if there is
 * one.
 */
#include "game/battle/units/DemonSoldier.h"

#include "game/battle/UnitHooks.h"

void DemonSoldier::Attack(Damage damage) {
    AnimHeroBase::Attack(std::move(damage));
    SoldierBase* target = Enemy();
    if (target && UnitHooks::showEffect)
        UnitHooks::showEffect(STRIKE_EFFECT, target->transform()->position(), nullptr, 1);
}
