#pragma once
#include <optional>
#include <vector>

#include "game/camp/TileBase.h"

// Drills the heroes: every hero kind's attack rate rises by 0.2.
// The bonus is the same at every level of the building.
class Guardhouse_InfantryTile : public TileBase {
public:
    static void Reflect(engine::TypeBuilder<Guardhouse_InfantryTile>&) {}

    BuildingType Type() const override { return BuildingType::Guardhouse_Infantry; }
    TownAttribute CalAttribute(TownAttribute att) override;

    // The hero kinds, fetched from the role categories on first use.
    std::optional<std::vector<ArmyType>> specific;
    const std::vector<ArmyType>& Specific();
};
