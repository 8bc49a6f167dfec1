/*
 * Adds 0.3 to the wall archers' entry in the attributes; att is a copy, so the caller must take
 * the returned value.
 */
#include "game/camp/Guardhouse_ArcherTile.h"

#include "engine/template/TypeRegistry.h"

namespace {
const bool kRegistered = (engine::RegisterComponent<Guardhouse_ArcherTile>("Guardhouse_ArcherTile"), true);
constexpr float kArcherAtkRate = 0.3f;
} // namespace

TownAttribute Guardhouse_ArcherTile::CalAttribute(TownAttribute att) {
    (void)kRegistered;
    att.specific_atkRate[ArmyType::WallArcher] += kArcherAtkRate;
    return att;
}
