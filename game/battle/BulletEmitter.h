#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/battle/ShooterAnimHero.h"

class Bullet;
class SoldierBase;

// Launches the projectiles of one shooter and keeps those in flight. Projectiles are pooled under the
// template's resource path, so once the pool holds enough of them nothing is made per shot.
class BulletEmitter : public IBulletEmitter {
public:
    BulletEmitter(std::string bulletPrefab, SoldierBase* soldier);
    ~BulletEmitter() override;

    // Resource path of the projectile template.
    std::string bulletPrefab;
    engine::Ref<SoldierBase> _soldier;

    void CreateBall(engine::Vector3 launchPosition, SoldierBase* target, engine::Transform* parent,
                    float speed, std::function<void(Bullet*)> hitAction, engine::Vector3 scale) override;
    void CreateBall(engine::Vector3 launchPosition, engine::Vector3 targetPos, engine::Transform* parent,
                    float speed, std::function<void(Bullet*)> hitAction, engine::Vector3 scale) override;
    // Takes it off the list of projectiles in flight and gives it back to the pool.
    void RecycleBullet(Bullet* bullet);
    // The shooter died: every projectile in flight goes back, last first, without hitting.
    void AutoRecycleAllBullet() override;
    // The projectiles in flight.
    std::vector<Bullet*> bullets() const;

    // Gives a projectile back to the pool it came from.
    static void ReturnToPool(Bullet* bullet);
    // Makes the unit core's shooters launch through this emitter.
    static void InstallFactory();

private:
    struct Flights {
        std::vector<engine::Ref<Bullet>> list;
    };
    Bullet* Take(engine::Transform* parent, engine::Vector3 launchPosition, engine::Vector3 scale);
    void Launch(Bullet* b, std::function<engine::Vector3()> getter, float speed,
                std::function<void(Bullet*)> hitAction);
    // Shared with the end actions of the projectiles, which outlive the emitter when the shooter goes first.
    std::shared_ptr<Flights> flights_;
};
