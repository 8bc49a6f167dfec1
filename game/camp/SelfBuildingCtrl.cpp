/*
 * Sets up the home town in two steps: InitPoints opens or locks each position by the wall's level,
 * and InitMap then puts the recorded buildings on their positions.
 */
#include "game/camp/SelfBuildingCtrl.h"

#include <algorithm>

#include "engine/template/TypeRegistry.h"
#include "game/camp/BuildingPosMono.h"
#include "game/player/PlayerDataManager.h"

namespace {
const bool kRegistered = (engine::RegisterComponent<SelfBuildingCtrl>("SelfBuildingCtrl"), true);
// Keys above this one are build points.
constexpr int kBuildPointKeys = 100;
} // namespace

void SelfBuildingCtrl::Reflect(engine::TypeBuilder<SelfBuildingCtrl>& t) {
    (void)kRegistered;
    t.Base<BuildingCtrl>();
}

SelfBuildingCtrl* SelfBuildingCtrl::Ins() {
    return dynamic_cast<SelfBuildingCtrl*>(BuildingCtrl::Instance());
}

int SelfBuildingCtrl::OpenBuildPoints(int wallLevel) {
    // Integer division drops the started step: level 35 gives 3 - 1 = 2 open points, and level 5
    // gives -1, raised to 0.
    return std::max(wallLevel / kOpenLevelStep - 1, 0);
}

std::string SelfBuildingCtrl::LockDes(int i) {
    return "Require castle lv " + std::to_string(kFirstOpenLevel + kOpenLevelStep * i);
}

void SelfBuildingCtrl::InitPoints() {
    // The base call comes first, as the loop below walks the points map.
    BuildingCtrl::InitPoints();
    const PlayerDataManager& pdm = PlayerDataManager::Instance();
    const int open = OpenBuildPoints(pdm.playerData ? pdm.GetHeroLevel(1) : 0);
    int i = 0;
    for (const auto& [key, ref] : *points) {
        BuildingPosMono* point = ref.get();
        if (!point)
            continue;
        if (key > kBuildPointKeys) {
            point->Init(i < open, false, true, LockDes(i));
            // Only build points move the count on, so other keys do not shift the level at which a
            // point opens.
            ++i;
        } else {
            point->Init(false, false, false, std::nullopt);
        }
    }
}

void SelfBuildingCtrl::InitMap() {
    PlayerDataManager& pdm = PlayerDataManager::Instance();
    if (!pdm.playerData)
        return;
    // A copy: showing a building may not change the list, but the walk must not depend on it.
    const std::vector<TileData> buildings = pdm.playerData->buildings;
    for (const TileData& b : buildings) {
        // A negative position means the building stands nowhere, so it is not shown.
        if (b.pos < 0)
            continue;
        if (BuildingPosMono* point = GetPoint(b.pos))
            point->CreateSelfBuilding(b);
    }
}
