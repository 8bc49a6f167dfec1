#pragma once
#include <optional>
#include <vector>

#include "game/camp/TileBase.h"

// Masons brace the whole side: every unit's defence rate rises by 0.1.
// The bonus is the same at every level of the building.
class RepairerTile : public TileBase {
public:
    static void Reflect(engine::TypeBuilder<RepairerTile>&) {}

    BuildingType Type() const override { return BuildingType::Repairer; }
    TownAttribute CalAttribute(TownAttribute att) override;
};
