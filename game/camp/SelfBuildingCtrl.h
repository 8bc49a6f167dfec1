#pragma once
#include <string>

#include "game/camp/BuildingCtrl.h"

// The home town's building controller: its build points open with the wall's level, and the player's
// buildings stand where the record puts them.
class SelfBuildingCtrl : public BuildingCtrl {
public:
    static void Reflect(engine::TypeBuilder<SelfBuildingCtrl>& t);

    // The building controller taken as the home town's, or none.
    static SelfBuildingCtrl* Ins();

    // Build point i (counted over the keys above 100) opens at wall level 20 + 10 * i.
    static constexpr int kFirstOpenLevel = 20;
    static constexpr int kOpenLevelStep = 10;
    // How many build points a wall level opens.
    static int OpenBuildPoints(int wallLevel);
    // The lock description of build point i.
    static std::string LockDes(int i);

    void InitPoints() override;
    void InitMap() override;
};
