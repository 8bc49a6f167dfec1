#pragma once
#include <optional>
#include <vector>

#include "game/camp/TileBase.h"

// Scribes record every victory: the battle's kill experience rate rises by 0.2.
// The bonus is the same at every level of the building.
class TownHallTile : public TileBase {
public:
    static void Reflect(engine::TypeBuilder<TownHallTile>&) {}

    BuildingType Type() const override { return BuildingType::TownHall; }
    TownAttribute CalAttribute(TownAttribute att) override;
};
