#include "game/battle/CannonBuilding.h"

#include "engine/template/TypeRegistry.h"
#include "game/battle/Bullet.h"

namespace {
// The blast mark sits just above the ground so it is drawn over it.
constexpr float kBlastHeight = 0.01f;
} // namespace

CannonBuilding::CannonBuilding() {
    attacker = true;
    bulletSpeed = 18;
}

void CannonBuilding::Reflect(engine::TypeBuilder<CannonBuilding>& t) {
    t.Base<ShooterBuilding>();
}

void CannonBuilding::OnBallAttacked(Bullet* bullet, SoldierBase* /*enemy*/, Damage damage) {
    const engine::Vector3 at = bullet ? bullet->transform()->position() : enemyPos;
    SplashAt(engine::Vector3(at.x, kBlastHeight, at.z), at, damage);
}
