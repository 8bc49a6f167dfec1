/*
 * Supplies a wall level's slot count when the table may have no row for it, by borrowing from the
 * nearest lower level.
 */
#include "game/data/WallBuildingModel.h"

std::shared_ptr<WallBuildingModel> WallBuildingModel::Lerp(const KeyMap& o_dic,
                                                           const Tessel::Table::TableKey& o_key) const {
    if (auto it = o_dic.find(o_key); it != o_dic.end())
        return it->second;
    const auto level = o_key.AsInt();
    if (!level)
        return nullptr;
    std::shared_ptr<WallBuildingModel> below;
    // The map has no order, so every row is checked: with rows 1, 5 and 10, level 7 takes row 5.
    for (const auto& [key, model] : o_dic)
        if (model && model->lv < *level && (!below || model->lv > below->lv))
            below = model;
    if (!below)
        return nullptr;
    auto result = std::make_shared<WallBuildingModel>();
    result->lv = *level;
    result->gridCount = below->gridCount;
    return result;
}
