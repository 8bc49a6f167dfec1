/*
 * Keeps a copy of a tile's building from Init and searches the player record by id on each
 * request.
 */
#include "game/camp/TileBase.h"

#include "game/player/PlayerDataManager.h"

::TileData* TileBase::TileData() {
    if (::TileData* own = RecordTile(data_.id))
        return own;
    // Writes through this pointer change only the tile's copy, never the record.
    return &data_;
}

// Lv and Pos keep these values until the next Init, even if the record changes.
void TileBase::Init(const ::TileData& tileData, bool isEnemy, bool /*isRefresh*/) {
    lv_ = tileData.lv;
    pos_ = tileData.pos;
    isEnemy_ = isEnemy;
    data_ = tileData;
}

::TileData* TileBase::RecordTile(int id) {
    PlayerDataManager& pdm = PlayerDataManager::Instance();
    if (!pdm.playerData)
        return nullptr;
    for (::TileData& b : pdm.playerData->buildings)
        if (b.id == id)
            return &b;
    return nullptr;
}
