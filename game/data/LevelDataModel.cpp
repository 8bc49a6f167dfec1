/*
 * Checks the unit groups of freshly read level rows against the unit and attribute tables and
 * reports each one it rejects. Accepted groups move, in their original order, into a new list that
 * replaces the row's own. Without a unit table the rows pass through unchecked.
 */
#include "game/data/LevelDataModel.h"

#include "engine/core/ContentFault.h"
#include "game/data/Table.h"
#include "game/data/Table_SoldierAttribute.h"

void LevelDataModel::OnTableLoaded(std::vector<LevelDataModel>& rows, const std::string& resource) {
    auto units = Tessel::Table::Table<SoldierModel>::Ins();
    if (!units)
        return; // nothing to check against yet
    // If this table is absent, just the attribute check is skipped.
    auto attributes = Tessel::Table::Table_SoldierAttribute::Ins();
    for (auto& row : rows) {
        std::vector<WavePosData> kept;
        kept.reserve(row.data.size());
        // The index runs over the original list, so a report still says "group 3" for the third
        // group after the second was dropped.
        for (size_t i = 0; i < row.data.size(); ++i) {
            auto& group = row.data[i];
            // A group the game cannot field is broken content: reported (the front end stops the run), and
            // the group is left out.
            const std::string where =
                "level " + std::to_string(row.level) + ", group " + std::to_string(i + 1) + ": ";
            // Both must be zero: a count of 0 with a unit id set still goes through the checks
            // below.
            if (group.count == 0 && group.data.heroId == 0) {
                kept.push_back(std::move(group)); // an empty cell: an empty group, nothing to check
                continue;
            }
            if (group.count < 0) {
                engine::ContentFault::Report(resource,
                                             where + "negative unit count " + std::to_string(group.count));
                continue;
            }
            if (!units->GetModel(group.data.heroId)) {
                engine::ContentFault::Report(resource,
                                             where + "unknown unit id " + std::to_string(group.data.heroId));
                continue;
            }
            if (attributes && !attributes->GetModel(group.data.heroId, group.data.heroLv)) {
                engine::ContentFault::Report(resource, where + "unit " + std::to_string(group.data.heroId) +
                                                           " has no attributes at level " +
                                                           std::to_string(group.data.heroLv));
                continue;
            }
            kept.push_back(std::move(group));
        }
        // A row whose groups were all rejected stays in the table with an empty list.
        row.data = std::move(kept);
    }
}
