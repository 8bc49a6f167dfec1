/*
 * Builds units from their templates, one at a time or as a block of rows. A block is laid out in
 * two steps: GetMatrixPos lists the slot positions and GetIndexByDir picks which of them are
 * filled and in what order, so both must be given the same row length. The single-unit
 * CreateSoldier finds its template through PrefabPath and gives none on failure, which the block
 * version skips.
 */
#include "game/battle/SoldierUtil.h"

#include <cmath>

#include "engine/core/ContentFault.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/template/Instantiate.h"
#include "game/battle/SoldierBase.h"

using engine::Vector3;

std::string SoldierUtil::PrefabPath(const SoldierData& data) {
    if (!data.soldierModel || data.soldierModel->prefab.empty())
        return {};
    const std::string& name = data.soldierModel->prefab;
    // The first folder that holds the file wins, so a name present in both Prefabs and
    // Prefabs/Units resolves to the former.
    for (const char* folder : {"Prefabs/", "Prefabs/Units/", "Prefabs/Buildings/"}) {
        std::string path = std::string(folder) + name;
        if (engine::Resources::ResolveFile(path))
            return path;
    }
    return {};
}

SoldierBase* SoldierUtil::CreateSoldier(Vector3 localPos, engine::Transform* parent,
                                        const SoldierData& soldierData, bool enemy) {
    const std::string path = PrefabPath(soldierData);
    if (path.empty()) {
        const std::string prefab =
            soldierData.soldierModel ? soldierData.soldierModel->prefab : std::string();
        // A unit row naming a template the content lacks is broken content; a unit with no row at all is the
        // caller's to judge (it may come from a damaged record).
        if (!prefab.empty())
            engine::ContentFault::Report("Prefabs/Units/" + prefab,
                                         "no template for unit " + std::to_string(soldierData.heroId) +
                                             " (looked in Prefabs, Prefabs/Units and Prefabs/Buildings)");
        else
            engine::Log::Error("unit " + std::to_string(soldierData.heroId) +
                               ": no unit row or template name");
        return nullptr;
    }
    auto* unit = engine::InstantiateAs<SoldierBase>(path, parent);
    if (!unit)
        return nullptr;
    unit->InitData(soldierData, enemy, false);
    unit->transform()->SetLocalPosition(localPos);
    unit->Towards(false);
    return unit;
}

std::vector<SoldierBase*> SoldierUtil::CreateSoldier(int totalCount, int xCount, const SoldierData& data,
                                                     engine::Transform* parent, bool isEnemy,
                                                     int createCount) {
    std::vector<SoldierBase*> out;
    if (totalCount <= 0 || xCount <= 0)
        return out;
    // gridSize spans the whole block here, so more units to a row stand closer: a width of 1.3
    // with 2 to a row gives cells of 0.65.
    const std::vector<Vector3> slots = GetMatrixPos(totalCount, xCount, gridSize.x, gridSize.y);
    const std::vector<int> order =
        GetIndexByDir(static_cast<int>(slots.size()), xCount, createCount < 0 ? totalCount : createCount);
    const Vector3 origin = parent ? parent->position() : Vector3::zero();
    for (int index : order) {
        SoldierBase* unit = CreateSoldier(Vector3::zero(), parent, data, isEnemy);
        // The slot of a unit that could not be made stays empty, so the result can be shorter than
        // asked for.
        if (!unit)
            continue;
        unit->transform()->SetPosition(slots[static_cast<size_t>(index)] + origin);
        out.push_back(unit);
    }
    return out;
}

std::vector<Vector3> SoldierUtil::GetMatrixPos(int total, int xCount, float width, float height) {
    std::vector<Vector3> out;
    if (total <= 0 || xCount <= 0)
        return out;
    // Rounded up: 7 slots in rows of 3 give (7 + 2) / 3 = 3 rows. No row starts past the total, so
    // n below is at least 1 and the cell division never meets zero.
    const int rows = (total + xCount - 1) / xCount;
    for (int i = 0; i < rows; ++i) {
        const float z = -height / 2 + (height / static_cast<float>(rows)) * (static_cast<float>(i) + 0.5f);
        const int n = std::min(xCount, total - xCount * i);
        const float cell = width / static_cast<float>(n);
        for (int j = 0; j < xCount; ++j)
            out.emplace_back(-width / 2 + cell * (static_cast<float>(j) + 0.5f), 0.0f, z);
    }
    return out;
}

// totalCount must be a multiple of xCount, as the size of a GetMatrixPos result is, because whole
// rows are added without checking each index against it. A count beyond the slots is cut off. With
// 20 slots in rows of 10, a count of 13 gives 0 to 9, then 15, 14, 16.
std::vector<int> SoldierUtil::GetIndexByDir(int totalCount, int xCount, int count) {
    std::vector<int> out;
    if (count <= 0 || xCount <= 0 || totalCount <= 0)
        return out;
    int rowStart = 0;
    // Whole rows while slots remain (stopping one slot early would leave a one-slot last row empty).
    while (count >= xCount) {
        if (rowStart >= totalCount)
            return out;
        for (int j = 0; j < xCount; ++j)
            out.push_back(rowStart + j);
        rowStart += xCount;
        count -= xCount;
    }
    if (count == 0 || rowStart >= totalCount)
        return out;
    int size = xCount;
    if (totalCount - rowStart < xCount)
        size = (totalCount - rowStart) % xCount;
    // In a row of even size this is the slot right of the middle (5 of 0 to 9), so the left end is
    // filled last, at k = 5.
    const int centre = rowStart + size / 2;
    // Centre first, then one step left and one right, moving outwards; slots outside the row are skipped.
    for (int k = 0; k < size && count > 0; ++k) {
        if (const int left = centre - k; left >= rowStart) {
            out.push_back(left);
            if (--count == 0)
                break;
        }
        // At k = 0 both sides are the centre, which must be added only once.
        if (const int right = centre + k; k > 0 && right < rowStart + size) {
            out.push_back(right);
            --count;
        }
    }
    return out;
}
