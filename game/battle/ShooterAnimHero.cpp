/*
 * Turns an attack into a projectile and deals the damage later, when the emitter's callback
 * reaches OnBallAttacked. The callback carries the damage as it was at launch, whatever changes on
 * the shooter during the flight.
 */
#include "game/battle/ShooterAnimHero.h"

void ShooterAnimHero::Attack(Damage damage) {
    // Without an installed factory there is no emitter, and the attack ends without a shot.
    if (!bulletEmitter && emitterFactory)
        bulletEmitter = emitterFactory(bullet, this);
    if (!bulletEmitter)
        return;
    engine::Transform* from = bulletPoint ? bulletPoint.get() : transform();
    engine::Transform* parent = nullptr;
    const engine::Vector3 scale = transform()->localScale();
    engine::Ref<ShooterAnimHero> self(this);
    if (SoldierBase* target = Enemy()) {
        // Shooter and target are held as Refs because either may be gone when the projectile
        // lands.
        engine::Ref<SoldierBase> aimed(target);
        bulletEmitter->CreateBall(
            from->position(), target, parent, ballSpeed,
            [self, aimed, damage](Bullet* b) {
                if (ShooterAnimHero* s = self.get())
                    s->OnBallAttacked(b, aimed.get(), damage);
            },
            scale);
    } else {
        bulletEmitter->CreateBall(
            from->position(), enemyPos, parent, ballSpeed,
            [self, damage](Bullet* b) {
                if (ShooterAnimHero* s = self.get())
                    s->OnBallAttacked(b, nullptr, damage);
            },
            scale);
    }
}

void ShooterAnimHero::OnBallAttacked(Bullet* /*bullet*/, SoldierBase* mEnemy, Damage damage) {
    AttackForTarget(mEnemy, std::move(damage), false);
}

void ShooterAnimHero::OnDie() {
    if (bulletEmitter)
        bulletEmitter->AutoRecycleAllBullet();
    AnimHeroBase::OnDie();
}
