#pragma once
#include <optional>
#include <vector>

#include "game/camp/TileBase.h"

// Traders buy the loot: the battle's kill coin rate rises by 0.1.
// The bonus is the same at every level of the building.
class MarketTile : public TileBase {
public:
    static void Reflect(engine::TypeBuilder<MarketTile>&) {}

    BuildingType Type() const override { return BuildingType::Market; }
    TownAttribute CalAttribute(TownAttribute att) override;
};
