#pragma once
#include "game/battle/ShooterBuilding.h"

// A tower whose frost bolts freeze the unit hit, once in that unit's life.
class MagicTowerIce : public ShooterBuilding {
public:
    MagicTowerIce();
    void OnBallAttacked(Bullet* bullet, SoldierBase* enemy, Damage damage) override;
    static void Reflect(engine::TypeBuilder<MagicTowerIce>& t);
};
