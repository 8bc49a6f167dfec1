/*
 * Replays the upgrade flash on a refresh and draws a target at random each time FindLogic runs.
 */
#include "game/battle/units/WallArcherHero.h"

#include "engine/render/ParticleSystem.h"

void WallArcherHero::InitData(const SoldierData& data, bool enemySide, bool isRefresh) {
    ShooterAnimHero::InitData(data, enemySide, isRefresh);
    if (!isRefresh)
        return;
    if (engine::ParticleSystem* ps = upgradePs.get()) {
        ps->gameObject()->SetActive(true);
        // Removes particles left from an earlier flash before the new one.
        ps->Clear();
        ps->Play();
    }
}

void WallArcherHero::FindLogic() {
    SetEnemy(FindTargetByDisRandom(GetAllEnemy()));
}
