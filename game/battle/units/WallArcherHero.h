#pragma once
#include "engine/core/Object.h"
#include "game/battle/ShooterAnimHero.h"

namespace engine {
class ParticleSystem;
}

// An archer on the castle wall: shoots one of the six nearest enemies in range, drawn at random, so the
// archers spread their arrows; a flash plays when the archers are refreshed after an upgrade.
class WallArcherHero : public ShooterAnimHero {
public:
    engine::Ref<engine::ParticleSystem> upgradePs;

    template <typename Builder> static void Reflect(Builder& t) {
        ShooterAnimHero::Reflect(t);
        t.Field("upgradePs", &WallArcherHero::upgradePs);
    }

    void InitData(const SoldierData& data, bool isEnemy, bool isRefresh) override;
    void FindLogic() override;
};
