/*
 * Registers the tile and raises the current battle's kill experience rate, returning the town's
 * attributes unchanged.
 */
#include "game/camp/TownHallTile.h"

#include "engine/template/TypeRegistry.h"
#include "game/battle/BattleManager.h"

namespace {
const bool kRegistered = (engine::RegisterComponent<TownHallTile>("TownHallTile"), true);
constexpr float kKillExpRate = 0.2f;
} // namespace

TownAttribute TownHallTile::CalAttribute(TownAttribute att) {
    (void)kRegistered;
    // Every call adds again: two calls give 0.4.
    if (BattleManager* bm = BattleManager::Current())
        bm->killExpRate += kKillExpRate;
    return att;
}
