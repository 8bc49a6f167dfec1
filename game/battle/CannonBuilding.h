#pragma once
#include "game/battle/ShooterBuilding.h"

// A tower whose balls splash: every enemy within 2 units (planar) of the landing point is hit.
class CannonBuilding : public ShooterBuilding {
public:
    CannonBuilding();
    void OnBallAttacked(Bullet* bullet, SoldierBase* enemy, Damage damage) override;
    static void Reflect(engine::TypeBuilder<CannonBuilding>& t);
};
