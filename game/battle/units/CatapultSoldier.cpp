/*
 * Aims the unit at the wall and turns the landing of its stone into a splash. Attack puts the aim
 * on the ground before the base throws. OnBallAttacked then works out the landing point, shows the
 * effect there and gathers the units in range before it strikes them.
 */
#include "game/battle/units/CatapultSoldier.h"

#include <vector>

#include "engine/physics/BoxCollider.h"
#include "game/battle/UnitHooks.h"
#include "game/battle/units/UnitTargetRules.h"
#include "game/data/IDS.h"

using engine::Vector3;

void CatapultSoldier::Awake() {
    ShooterAnimHero::Awake();
    box_ = GetComponent<engine::BoxCollider>();
}

Vector3 CatapultSoldier::center() const {
    Vector3 p = transform()->position();
    // Half the box's height above the object's position, scaled: a box 2 high at scale 1.5 puts
    // the centre 1.5 up.
    if (engine::BoxCollider* b = box_.get())
        p += Vector3::up() * (b->size().y * 0.5f * transform()->lossyScale().x);
    return p;
}

float CatapultSoldier::radius() const {
    if (engine::BoxCollider* b = box_.get())
        return (b->size().x + b->size().z) * 0.25f;
    return 0;
}

void CatapultSoldier::FindLogic() {
    SetEnemy(
        FindTargetByDis(GetAllEnemy(), [](SoldierBase* c) { return IDS::Wall(UnitTargetRules::IdOf(c)); }));
}

void CatapultSoldier::Attack(Damage damage) {
    enemyPos.y = 0;
    ShooterAnimHero::Attack(std::move(damage));
}

Vector3 CatapultSoldier::LandingPoint(SoldierBase* mEnemy) {
    // The stone follows its target to the point it was aimed at; without one it falls where it was thrown.
    Vector3 p = mEnemy ? mEnemy->AttackPos(this) : enemyPos;
    p.y = 0;
    return p;
}

void CatapultSoldier::OnBallAttacked(Bullet* /*bullet*/, SoldierBase* mEnemy, Damage damage) {
    const Vector3 point = LandingPoint(mEnemy);
    if (UnitHooks::showEffect)
        UnitHooks::showEffect(LAND_EFFECT, point, nullptr, transform()->localScale().x);
    // The candidates hold the current target a second time; a stone hits each unit once.
    std::vector<SoldierBase*> hit;
    for (SoldierBase* c : GetAllEnemy()) {
        if (!c || UnitTargetRules::IdOf(c) == IDS::Demon)
            continue;
        if (std::find(hit.begin(), hit.end(), c) != hit.end())
            continue;
        Vector3 d = c->AttackPos(this) - point;
        // Both sides are squares, so the reach is 2 units; a unit exactly 2 away is missed.
        if (d.x * d.x + d.z * d.z < SPLASH_RANGE_POW2)
            hit.push_back(c);
    }
    // Strikes only after the search, so a hit can't change the units while they are being gone
    // through.
    for (SoldierBase* c : hit)
        AttackForTarget(c, damage, false);
}
