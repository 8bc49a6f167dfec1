#pragma once
#include "game/battle/BuildingBase.h"

// A passive building: kills pay more, its skill value is added to the battle's coin rate.
class BarracksBuilding : public BuildingBase {
public:
    // Takes the skill of its model at its level.
    void InitData(const SoldierData& data, bool isEnemy, bool isRefresh) override;
    // Two frames after the battle starts.
    void PassiveSkill() override;

    static void Reflect(engine::TypeBuilder<BarracksBuilding>& t);
};
