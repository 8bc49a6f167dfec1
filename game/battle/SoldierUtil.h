#pragma once
#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "game/data/SoldierData.h"

namespace engine {
class Transform;
}
class SoldierBase;

// The unit factory and the formation builder that lays groups of units out in rows.
class SoldierUtil {
public:
    // Cell size of the formation builder (callers set it for one build and restore originSize after).
    static inline engine::Vector2 gridSize{1.3f, 1.3f};
    static inline engine::Vector2 originSize{1.3f, 1.3f};

    // A unit of soldierData's kind from its template, under parent at localPos, initialised for its side and
    // facing the default direction. None (and a logged reason) when the kind has no model or no template.
    static SoldierBase* CreateSoldier(engine::Vector3 localPos, engine::Transform* parent,
                                      const SoldierData& soldierData, bool enemy);
    // createCount units (all totalCount when negative) in a block of totalCount slots, xCount to a row,
    // centred on parent; a partial row fills from its middle outwards.
    static std::vector<SoldierBase*> CreateSoldier(int totalCount, int xCount, const SoldierData& data,
                                                   engine::Transform* parent, bool isEnemy,
                                                   int createCount = -1);
    // Slot positions, row by row (xCount per row), centred on zero within width by height.
    static std::vector<engine::Vector3> GetMatrixPos(int total, int xCount, float width, float height);
    // Which slots count units fill, in filling order.
    static std::vector<int> GetIndexByDir(int totalCount, int xCount, int count);

    // The resource path of the template of a kind ("Prefabs/" and the model's prefab name, also looked for
    // in the Units and Buildings folders); empty when there is none.
    static std::string PrefabPath(const SoldierData& data);
};
