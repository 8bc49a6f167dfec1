#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Transform.h"
#include "game/battle/AnimHeroBase.h"

class Bullet;
class ShooterAnimHero;

// What a shooting unit needs of its projectile emitter (implemented by the projectile code).
class IBulletEmitter {
public:
    virtual ~IBulletEmitter() = default;
    // Launches at a unit, tracking it; hitAction runs with the projectile when the flight ends.
    virtual void CreateBall(engine::Vector3 launchPosition, SoldierBase* target, engine::Transform* parent,
                            float speed, std::function<void(Bullet*)> hitAction, engine::Vector3 scale) = 0;
    // Launches at a fixed point.
    virtual void CreateBall(engine::Vector3 launchPosition, engine::Vector3 targetPos,
                            engine::Transform* parent, float speed, std::function<void(Bullet*)> hitAction,
                            engine::Vector3 scale) = 0;
    // The shooter died: every projectile in flight goes back to its pool without hitting.
    virtual void AutoRecycleAllBullet() = 0;
};

// A unit whose attack frame launches a projectile; the hit lands when the projectile arrives.
class ShooterAnimHero : public AnimHeroBase {
public:
    // Makes the emitter of a shooter on its first shot (installed by the projectile code).
    static inline std::function<std::unique_ptr<IBulletEmitter>(const std::string& bulletPrefab,
                                                                ShooterAnimHero* soldier)>
        emitterFactory;

    // Where projectiles start from (the unit's transform when none).
    engine::Ref<engine::Transform> bulletPoint;
    // Resource path of the projectile template.
    std::string bullet;
    float ballSpeed = 42;
    std::unique_ptr<IBulletEmitter> bulletEmitter;
    engine::Ref<engine::Transform> TEMP_MOVE_TARGET;

    template <typename Builder> static void Reflect(Builder& t) {
        SoldierBase::Reflect(t);
        t.Field("bulletPoint", &ShooterAnimHero::bulletPoint)
            .Field("bullet", &ShooterAnimHero::bullet)
            .Field("ballSpeed", &ShooterAnimHero::ballSpeed);
    }

    // Launches at the target, or at the recorded enemyPos without one.
    void Attack(Damage damage) override;
    // The projectile arrived: the base hits the unit it was launched at.
    virtual void OnBallAttacked(Bullet* bullet, SoldierBase* mEnemy, Damage damage);
    // Recycles the projectiles still in flight, then the base death.
    void OnDie() override;
};
