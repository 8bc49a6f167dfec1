#pragma once
#include "game/data/BuildingType.h"

// One town building of the player record.
struct TileData {
    int id = 0;                                     // the tile's own number
    BuildingType buildingType = BuildingType::None; // stored as its number
    int lv = 0;                                     // 0: not built
    int pos = -1;                                   // the building place it stands on; -1: not placed
    bool canSwap = false;                           // may be moved to another place

    TileData() = default;
    TileData(int id, BuildingType buildingType, int lv, int pos, bool canSwap)
        : id(id), buildingType(buildingType), lv(lv), pos(pos), canSwap(canSwap) {}

    bool operator==(const TileData&) const = default;
};
