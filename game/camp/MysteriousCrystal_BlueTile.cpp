/*
 * Raises the rate on the battle canvas itself and returns att unchanged; hasIns() is asked first,
 * so without a canvas the bonus is simply skipped.
 */
#include "game/camp/MysteriousCrystal_BlueTile.h"

#include "engine/template/TypeRegistry.h"
#include "game/screens/BattleCanvas.h"

namespace {
const bool kRegistered =
    (engine::RegisterComponent<MysteriousCrystal_BlueTile>("MysteriousCrystal_BlueTile"), true);
constexpr float kMpSpeedRate = 0.2f;
} // namespace

TownAttribute MysteriousCrystal_BlueTile::CalAttribute(TownAttribute att) {
    (void)kRegistered;
    if (BattleCanvas::hasIns())
        BattleCanvas::Instance()->mpSpeedRate += kMpSpeedRate;
    return att;
}
