#pragma once
#include "game/battle/TownAttribute.h"
#include "game/data/BuildingType.h"
#include "game/player/TileData.h"
#include "game/ui/MonoForDebug.h"

namespace engine {
template <typename C> class TypeBuilder;
}

// A building standing on a town position, made from "Prefabs/Tile/{Type}/Lv{n}". It knows its building of
// the player record and, when a battle starts, adds its bonus to the town's attributes.
class TileBase : public MonoForDebug {
public:
    static void Reflect(engine::TypeBuilder<TileBase>&) {}

    int Lv() const { return lv_; }
    bool IsEnemy() const { return isEnemy_; }
    int Pos() const { return pos_; }
    // The player record's own entry of this building (found by its id, so a reloaded record is still
    // reached); the entry as it was at Init when the record no longer has it.
    ::TileData* TileData();

    virtual BuildingType Type() const = 0;
    virtual void StartBattle() {}
    virtual void Init(const ::TileData& tileData, bool isEnemy, bool isRefresh);
    // The town's attributes with this tile's bonus added; the base adds nothing.
    virtual TownAttribute CalAttribute(TownAttribute att) { return att; }

    // The record's entry of building id, or none.
    static ::TileData* RecordTile(int id);

protected:
    TileBase() = default;

private:
    int lv_ = 0;
    bool isEnemy_ = false;
    int pos_ = -1;
    ::TileData data_;
};
