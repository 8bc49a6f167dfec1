#pragma once
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/battle/GameInOut.h"
#include "game/battle/TownAttribute.h"
#include "game/player/TileData.h"
#include "game/ui/MonoForDebug.h"

namespace engine {
template <typename C> class TypeBuilder;
}
class BuildingPosMono;
class TileBase;

// The town's building controller, one per scene: the building positions by key, the tiles standing on them,
// taps on map objects, and the town's part in a battle's start. The home town is SelfBuildingCtrl.
class BuildingCtrl : public MonoForDebug {
public:
    static void Reflect(engine::TypeBuilder<BuildingCtrl>& t);

    // Parent whose children are the building positions (editor).
    engine::Ref<engine::Transform> pointsParent;
    // Layers taps on the map may hit (editor).
    int mapObjLayer = 1 << kMapObjLayer;
    // The positions by key, in child order.
    std::unique_ptr<std::map<int, engine::Ref<BuildingPosMono>>> points;

    // The layer the town's tappable objects (positions, the gold mine) are on.
    static constexpr int kMapObjLayer = 10;
    static int MapObjLayer();

    // The live controller of the loaded scenes, or none; found through its own slot, so an inactive camp's
    // town is still reached.
    static BuildingCtrl* Instance();
    static bool hasIns() { return Instance() != nullptr; }

    GameInOut* Inout() const { return _inOut.get(); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    virtual void InitPoints();
    virtual void InitMap() = 0;

    // A tile for tileData on its position from "Prefabs/Tile/{Type}/Lv{n}", or a lower level's template when
    // that one is missing; none when no level has one.
    TileBase* CreateTile(const TileData& tileData, bool isEnemy);
    // Position pos shows what the player record now holds there.
    void RefreshPos(int pos);
    // After a wall upgrade: positions re-read their locks.
    void RefreshBuildPoints();
    // Before a battle; the town keeps its markers as they are.
    void HideBuildPoint() {}
    // The tiles of all positions in key order, leaving out empty positions.
    std::vector<TileBase*> GetAllBuildingBases() const;
    // Every position ignores taps from now on and tells its tile.
    void StartBattle();
    // The town's bonuses for the battle: every tile adds its own; the tiles that raise the battle's kill
    // rates or the HUD's mana rate do so on those objects during the walk.
    TownAttribute HandAttributeOnBattle();
    BuildingPosMono* GetPoint(int pos) const;

protected:
    BuildingCtrl();
    ~BuildingCtrl() override;

private:
    std::unique_ptr<GameInOut> _inOut;
    static inline engine::ObjectId m_ins{};
};
