#include "game/battle/MagicTowerIce.h"

#include "engine/template/TypeRegistry.h"
#include "game/battle/IceBuff.h"

MagicTowerIce::MagicTowerIce() {
    attacker = true;
    bulletSpeed = 20;
}

void MagicTowerIce::Reflect(engine::TypeBuilder<MagicTowerIce>& t) {
    t.Base<ShooterBuilding>();
}

void MagicTowerIce::OnBallAttacked(Bullet* bullet, SoldierBase* enemy, Damage damage) {
    engine::Ref<SoldierBase> target(enemy);
    ShooterBuilding::OnBallAttacked(bullet, enemy, std::move(damage));
    // The key of a freeze stays on a unit once it has carried one, so a unit is frozen at most once.
    if (SoldierBase* e = target.get(); e && e->CanBeHit() && !e->HasBuff<IIceBuffer>())
        e->AddBuff<IceBuff>();
}
