#pragma once
#include <optional>
#include <vector>

#include "game/camp/TileBase.h"

// Glows with haste: every hero kind's cooldown rate rises by 0.15.
// The bonus is the same at every level of the building.
class MysteriousCrystal_YellowTile : public TileBase {
public:
    static void Reflect(engine::TypeBuilder<MysteriousCrystal_YellowTile>&) {}

    BuildingType Type() const override { return BuildingType::MysteriousCrystal_Yellow; }
    TownAttribute CalAttribute(TownAttribute att) override;

    // The hero kinds, fetched from the role categories on first use.
    std::optional<std::vector<ArmyType>> specific;
    const std::vector<ArmyType>& Specific();
};
