#pragma once
#include <vector>

#include "game/battle/BuildingBase.h"

// A tower that does not shoot itself: it carries one archer on each of its points, and they fight.
class ArcherTowerBuilding : public BuildingBase {
public:
    // One archer stands on each.
    std::vector<engine::Ref<engine::Transform>> points;
    std::vector<engine::Ref<SoldierBase>> soldiers;

    // The building's set-up; then, the first time, an archer of the tower's level and side on every point
    // with the tower's numbers; on a refresh every archer takes its own numbers at the tower's level.
    void InitData(const SoldierData& data, bool isEnemy, bool isRefresh) override;
    void StartBattle() override;
    void GameOver(bool b) override;

    static void Reflect(engine::TypeBuilder<ArcherTowerBuilding>& t);
};
