/*
 * A tower whose balls splash where they land and which prefers other targets to walls. Its own
 * search skips IDS::Demon and gives up a wall for a non-wall in range; when that leaves no enemy,
 * the base search decides.
 */
#include "game/battle/CatapultDefenseBuilding.h"

#include "engine/template/TypeRegistry.h"
#include "game/battle/Bullet.h"
#include "game/data/IDS.h"

CatapultDefenseBuilding::CatapultDefenseBuilding() {
    bulletSpeed = 18;
}

void CatapultDefenseBuilding::Reflect(engine::TypeBuilder<CatapultDefenseBuilding>& t) {
    t.Base<ShooterBuilding>().Field("rotateBody", &CatapultDefenseBuilding::rotateBody);
}

void CatapultDefenseBuilding::Awake() {
    ShooterBuilding::Awake();
    // Set after the base Awake, so an authored rotateBody replaces whatever body that left.
    if (rotateBody)
        body = rotateBody;
}

void CatapultDefenseBuilding::Attack(Damage damage) {
    enemyPos.y = 0;
    ShooterBuilding::Attack(std::move(damage));
}

void CatapultDefenseBuilding::OnBallAttacked(Bullet* bullet, SoldierBase* /*enemy*/, Damage damage) {
    const engine::Vector3 at = bullet ? bullet->transform()->position() : enemyPos;
    SplashAt(at, at, damage);
}

void CatapultDefenseBuilding::FindLogic() {
    SetEnemy(nullptr);
    auto notImp = [](SoldierBase* c) { return c->soldierData.heroId != IDS::Demon; };
    const auto candidates = GetAllEnemy();
    SoldierBase* nearest = FindTargetByDis(candidates, notImp);
    if (nearest && IDS::Wall(nearest->soldierData.heroId)) {
        SoldierBase* other = FindTargetByDis(candidates, [](SoldierBase* c) {
            return c->soldierData.heroId != IDS::Demon && !IDS::Wall(c->soldierData.heroId);
        });
        // With a wall at distance 3 and a soldier at 5, the soldier is taken if InRange accepts
        // it; otherwise the result is null, not the wall.
        nearest = other && InRange(other) ? other : nullptr;
    }
    SetEnemy(nearest);
    if (!Enemy())
        ShooterBuilding::FindLogic();
}
