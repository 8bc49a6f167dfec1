/*
 * Finds a unit's upgrade price by matching its cost class against the class row, then reading the
 * same column of this row.
 */
#include "game/data/UpgradeCostModel.h"

#include "game/data/Table.h"

int UpgradeCostModel::GetCost(int classId) const {
    auto table = Tessel::Table::Table<UpgradeCostModel>::Ins();
    auto classRow = table ? table->GetModel(CLASS_ROW_LEVEL) : nullptr;
    return GetCost(classId, classRow.get());
}

int UpgradeCostModel::GetCost(int classId, const UpgradeCostModel* classRow) const {
    if (!classRow)
        return NO_COST;
    // If the class row holds 4, 7, 9, class 7 reads cost[1].
    for (size_t i = 0; i < classRow->cost.size(); ++i)
        if (classRow->cost[i] == classId)
            return i < cost.size() ? cost[i] : NO_COST;
    return NO_COST;
}
