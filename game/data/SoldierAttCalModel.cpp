/*
 * Computes a unit's stats from a start value and a per-level step, and looks up its upgrade price
 * in the cost table.
 */
#include "game/data/SoldierAttCalModel.h"

#include <algorithm>

#include "game/data/IDS.h"
#include "game/data/Table.h"
#include "game/data/UpgradeCostModel.h"

float SoldierAttCalModel::GetValueByLevel(float start, float add, int level, bool isBonus) const {
    const float steps = static_cast<float>(level - 1);
    if (!IDS::IsMonster(id) || isBonus || level <= 10)
        return start + steps * add;
    // With start 100 and add 10, level 10 gives 190, levels 11 to 15 give 450 and level 16 gives
    // 600.
    const float plateau = (start + add * 10) + (add * 5) * 5;
    if (level <= 15)
        return plateau;
    return steps * add + plateau;
}

int SoldierAttCalModel::GetUpgradeCost(int level) const {
    auto table = Tessel::Table::Table<UpgradeCostModel>::Ins();
    if (!table)
        return UpgradeCostModel::NO_COST;
    auto row = table->GetModel(std::min(100, level));
    return row ? row->GetCost(upgradeCostClass) : UpgradeCostModel::NO_COST;
}
