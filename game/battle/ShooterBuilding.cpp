/*
 * Gives a building a projectile attack whose damage is dealt on arrival. Attack creates the
 * emitter on the first shot and launches at the current enemy, or at enemyPos when there is none;
 * the callback then enters OnBallAttacked. SplashAt is a separate helper that damages the enemies
 * around a point.
 */
#include "game/battle/ShooterBuilding.h"

#include "engine/template/TypeRegistry.h"
#include "game/battle/Bullet.h"
#include "game/battle/BulletEmitter.h"
#include "game/battle/UnitHooks.h"
#include "game/data/IDS.h"

ShooterBuilding::ShooterBuilding() = default;
ShooterBuilding::~ShooterBuilding() = default;

void ShooterBuilding::Reflect(engine::TypeBuilder<ShooterBuilding>& t) {
    t.Base<BuildingBase>()
        .Field("bulletPoint", &ShooterBuilding::bulletPoint)
        .Field("bullet", &ShooterBuilding::bullet)
        .Field("bulletSpeed", &ShooterBuilding::bulletSpeed);
}

void ShooterBuilding::Attack(Damage damage) {
    if (!bulletEmitter)
        bulletEmitter = std::make_unique<BulletEmitter>(bullet, this);
    // A bulletSpeed of zero or less selects the default speed.
    const float speed = bulletSpeed > 0 ? bulletSpeed : DEFAULT_BULLET_SPEED;
    engine::Transform* from = bulletPoint ? bulletPoint.get() : transform();
    const engine::Vector3 scale = transform()->localScale();
    engine::Ref<ShooterBuilding> self(this);
    if (SoldierBase* target = Enemy()) {
        // The target may be gone before the projectile lands, so the callback looks it up again
        // through the Ref.
        engine::Ref<SoldierBase> aimed(target);
        bulletEmitter->CreateBall(
            from->position(), target, nullptr, speed,
            [self, aimed, damage](Bullet* b) {
                if (ShooterBuilding* s = self.get())
                    s->OnBallAttacked(b, aimed.get(), damage);
            },
            scale);
    } else {
        bulletEmitter->CreateBall(
            from->position(), enemyPos, nullptr, speed,
            [self, damage](Bullet* b) {
                if (ShooterBuilding* s = self.get())
                    s->OnBallAttacked(b, nullptr, damage);
            },
            scale);
    }
}

// Virtual step for effects on a hit: MagicTowerIce calls this version first and then adds its
// freeze.
void ShooterBuilding::OnBallAttacked(Bullet* /*bullet*/, SoldierBase* enemy, Damage damage) {
    AttackForTarget(enemy, std::move(damage), false);
}

void ShooterBuilding::OnDie() {
    // Recalls the bullets in flight before the base handles the death.
    if (bulletEmitter)
        bulletEmitter->AutoRecycleAllBullet();
    BuildingBase::OnDie();
}

void ShooterBuilding::SplashAt(engine::Vector3 effectPos, engine::Vector3 at, const Damage& damage) {
    if (UnitHooks::showEffect)
        UnitHooks::showEffect("Catapult_attack", effectPos, nullptr, transform()->localScale().x);
    for (SoldierBase* unit : GetAllEnemy()) {
        if (!unit || unit->soldierData.heroId == IDS::Demon)
            continue;
        // The same planar measure as Dis_Pow2 from the landing point, written out so a landing exactly at
        // the origin is not taken for "from this tower".
        engine::Vector3 d = unit->AttackPos(this) - at;
        // Compares squared lengths, which saves a square root, and leaves out height: an offset of
        // (1, 5, 2) counts as 1 + 4 = 5. A unit exactly on the radius is not hit.
        if (d.x * d.x + d.z * d.z < SPLASH_RADIUS_POW2)
            AttackForTarget(unit, damage, false);
    }
}
