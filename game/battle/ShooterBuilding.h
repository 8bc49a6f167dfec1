#pragma once
#include <memory>
#include <string>

#include "game/battle/BuildingBase.h"

class Bullet;
class BulletEmitter;

// A tower that shoots projectiles; the hit lands when the projectile arrives.
class ShooterBuilding : public BuildingBase {
public:
    // Speed used when the template leaves bulletSpeed at 0 or below.
    static constexpr float DEFAULT_BULLET_SPEED = 96;

    ShooterBuilding();
    ~ShooterBuilding() override;

    // Where projectiles start from (the building's transform when none).
    engine::Ref<engine::Transform> bulletPoint;
    // Resource path of the projectile template.
    std::string bullet;
    // Made on the first shot.
    std::unique_ptr<BulletEmitter> bulletEmitter;
    float bulletSpeed = 0;

    // Launches at the target, tracking it, or at the recorded enemyPos without one.
    void Attack(Damage damage) override;
    // The projectile arrived: the base hits the unit it was launched at (refused once the tower has left
    // Attacking).
    virtual void OnBallAttacked(Bullet* bullet, SoldierBase* enemy, Damage damage);
    // Projectiles still in flight go back to their pool, then the base death.
    void OnDie() override;

    static void Reflect(engine::TypeBuilder<ShooterBuilding>& t);

protected:
    // The splash of cannon and catapult: the "Catapult_attack" effect at at, then a hit on every candidate
    // (other than the flying imps) whose planar squared distance from at is below SPLASH_RADIUS_POW2.
    void SplashAt(engine::Vector3 effectPos, engine::Vector3 at, const Damage& damage);
    static constexpr float SPLASH_RADIUS_POW2 = 4;
};
