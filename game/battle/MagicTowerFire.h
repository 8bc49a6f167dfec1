#pragma once
#include "game/battle/ShooterBuilding.h"

// A tower that shoots plain burning orbs.
class MagicTowerFire : public ShooterBuilding {
public:
    MagicTowerFire();

    static void Reflect(engine::TypeBuilder<MagicTowerFire>& t);
};
