/*
 * Adds 0.1 to the shared defence rate; att is a copy, so the caller must take the returned value.
 */
#include "game/camp/RepairerTile.h"

#include "engine/template/TypeRegistry.h"

namespace {
const bool kRegistered = (engine::RegisterComponent<RepairerTile>("RepairerTile"), true);
constexpr float kDefenseRate = 0.1f;
} // namespace

TownAttribute RepairerTile::CalAttribute(TownAttribute att) {
    (void)kRegistered;
    att.defenseRate += kDefenseRate;
    return att;
}
