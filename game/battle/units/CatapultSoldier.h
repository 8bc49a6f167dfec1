#pragma once
#include "game/battle/ShooterAnimHero.h"

namespace engine {
class BoxCollider;
}

// Catapult: goes for the castle wall only, lobs its stone at ground level and the stone splashes every unit
// near where it lands. Its body is a box, which gives its centre and rim.
class CatapultSoldier : public ShooterAnimHero {
public:
    static constexpr const char* LAND_EFFECT = "Catapult_attack";
    // Squared planar distance from the landing point within which a unit is hit.
    static constexpr float SPLASH_RANGE_POW2 = 4.0f;

    engine::Vector3 center() const override;
    float radius() const override;
    void Awake() override;
    void FindLogic() override;
    void Attack(Damage damage) override;
    void OnBallAttacked(Bullet* bullet, SoldierBase* mEnemy, Damage damage) override;

    // Where a stone aimed at mEnemy comes down, at ground level.
    engine::Vector3 LandingPoint(SoldierBase* mEnemy);

private:
    engine::Ref<engine::BoxCollider> box_;
};
