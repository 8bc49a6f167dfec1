#pragma once
#include <memory>

#include "game/data/BattleData.h"
#include "game/data/SoldierModel.h"

// The battle stats record of one unit kind at one level.
struct SoldierData {
    int heroId = 0;
    int heroLv = 0;
    BattleData battleData;
    // Shared with the unit table; null when the id has no row there.
    std::shared_ptr<SoldierModel> soldierModel;
    float exp = 0;
    float killCoin = 0;

    SoldierData() = default;
    // From the registered unit and attribute tables. A unit without attributes at that level keeps zero
    // hit points, attack and rewards.
    SoldierData(int heroId, int lv);
};
