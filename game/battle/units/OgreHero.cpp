/*
 * Leaves the choice of target to the shared rule and marks each strike with an effect on the
 * ground.
 */
#include "game/battle/units/OgreHero.h"

#include "game/battle/UnitHooks.h"
#include "game/battle/units/UnitTargetRules.h"
#include "game/data/IDS.h"

void OgreHero::FindLogic() {
    SetEnemy(UnitTargetRules::NearestLeavingWallWithin(*this, {IDS::Demon, IDS::Burrow}, LEAVE_WALL_RANGE));
}

void OgreHero::Attack(Damage damage) {
    AnimHeroBase::Attack(std::move(damage));
    if (!UnitHooks::showEffect)
        return;
    const engine::Vector3 p = transform()->position();
    // The offset runs along the world's z axis, whichever way the ogre faces.
    UnitHooks::showEffect(STRIKE_EFFECT, engine::Vector3(p.x, 0.02f, p.z + 1), nullptr, 1);
}
