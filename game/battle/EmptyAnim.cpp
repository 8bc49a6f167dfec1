/*
 * Stores and returns the unit of the adapter that plays nothing.
 */
#include "game/battle/EmptyAnim.h"

#include "game/battle/SoldierBase.h"

SoldierBase* EmptyAnim::Hero() const {
    return hero.get();
}

void EmptyAnim::SetHero(SoldierBase* h) {
    hero = h;
}
