/*
 * Configures the inherited shooting with its own bullet speed and adds no behaviour.
 */
#include "game/battle/MagicTowerFire.h"

#include "engine/template/TypeRegistry.h"

MagicTowerFire::MagicTowerFire() {
    attacker = true;
    bulletSpeed = 24;
}

void MagicTowerFire::Reflect(engine::TypeBuilder<MagicTowerFire>& t) {
    t.Base<ShooterBuilding>();
}
