/*
 * Raises the current battle's own rate and returns att unchanged; without a battle nothing
 * happens, and each call adds another 0.1.
 */
#include "game/camp/MarketTile.h"

#include "engine/template/TypeRegistry.h"
#include "game/battle/BattleManager.h"

namespace {
const bool kRegistered = (engine::RegisterComponent<MarketTile>("MarketTile"), true);
constexpr float kKillCoinRate = 0.1f;
} // namespace

TownAttribute MarketTile::CalAttribute(TownAttribute att) {
    (void)kRegistered;
    if (BattleManager* bm = BattleManager::Current())
        bm->killCoinRate += kKillCoinRate;
    return att;
}
