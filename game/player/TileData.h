#pragma once

// The kind of a town building; its values are those of the building table.
enum class BuildingType : int;

// One town building of the player record.
struct TileData {
    int id = 0;                                 // the tile's own number
    BuildingType buildingType = BuildingType{}; // stored as its number
    int lv = 0;                                 // 0: not built
    int pos = -1;                               // the building place it stands on; -1: not placed
    bool canSwap = false;                       // may be moved to another place

    TileData() = default;
    TileData(int id, BuildingType buildingType, int lv, int pos, bool canSwap)
        : id(id), buildingType(buildingType), lv(lv), pos(pos), canSwap(canSwap) {}

    bool operator==(const TileData&) const = default;
};
