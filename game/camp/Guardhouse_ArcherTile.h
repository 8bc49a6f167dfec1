#pragma once
#include <optional>
#include <vector>

#include "game/camp/TileBase.h"

// Trains the wall archers: their own attack rate rises by 0.3.
// The bonus is the same at every level of the building.
class Guardhouse_ArcherTile : public TileBase {
public:
    static void Reflect(engine::TypeBuilder<Guardhouse_ArcherTile>&) {}

    BuildingType Type() const override { return BuildingType::Guardhouse_Archer; }
    TownAttribute CalAttribute(TownAttribute att) override;
};
