#pragma once
#include <optional>
#include <vector>

#include "game/camp/TileBase.h"

// Hums with mana: the battle HUD's mana recovery rate rises by 0.2.
// The bonus is the same at every level of the building.
class MysteriousCrystal_BlueTile : public TileBase {
public:
    static void Reflect(engine::TypeBuilder<MysteriousCrystal_BlueTile>&) {}

    BuildingType Type() const override { return BuildingType::MysteriousCrystal_Blue; }
    TownAttribute CalAttribute(TownAttribute att) override;
};
