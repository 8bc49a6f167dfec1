#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/math/Vector2.h"
#include "game/battle/BuildingBase.h"
#include "game/data/WallBuildingModel.h"

// The castle wall: the building the defend battle is about. It carries the wall archers (one per archer
// level up to 20, stronger arrows after that) and, when it falls, the battle is lost. It is never removed
// when its health runs out.
class WallBuilding : public BuildingBase {
public:
    using Model = WallBuildingModel;

    // Most archers on the wall, and the slots of their formation: two rows of ten.
    static constexpr int WALL_ARCHER_MAX_COUNT = 20;
    static constexpr int ARCHER_ROW = 10;
    // Archer levels beyond the last one that adds an archer raise the attack: level L takes the attack row
    // L - ARCHER_ATK_LEVEL_OFFSET.
    static constexpr int ARCHER_ATK_LEVEL_OFFSET = 19;

    // Width of the archers' area (the wall's walkway).
    static float WallWidth() { return s_wallWidth; }
    static void SetWallWidth(float w) { s_wallWidth = w; }
    // Height of the wall top, for aiming at units on it. Set by the first wall that finds it 0 or less, and
    // kept for as long as the game runs.
    static float Height() { return s_height; }
    static void SetHeight(float h) { s_height = h; }

    // The HUD hears the wall's full health and side when the battle starts.
    static inline std::function<void(float maxHp, bool isEnemy)> onInitWallHp;

    engine::Ref<engine::Transform> archersParent;
    // Width and depth of the archer area.
    engine::Vector2 archerArea{};
    std::vector<engine::Ref<SoldierBase>> archers;
    std::shared_ptr<Model> _model;
    int archerCount = 0;
    // The level shown while authoring.
    int eb_lv = 0;

    void Awake() override;
    void InitData(const SoldierData& data, bool isEnemy, bool isRefresh) override;
    // Creates archerCount archers for the player's wall archer level.
    void InitArcher();
    // After an archer upgrade: a new archer, or sharper arrows for all of them.
    void RefreshArcher();
    // Where the newest archer stands: the last one, or the first of a full last row.
    engine::Transform* GetLastSoldier() const;
    void StartBattle() override;
    void GameOver(bool b) override;
    // The attacker's x and z clamped into the footprint, on the ground.
    engine::Vector3 AttackPosFrom(engine::Vector3 heroPos, const AttackView& view) override;
    // Half the box depth.
    float radius() const override;

    // The record the archers fight with at wall archer level L: the unit's numbers at L, the attack of level
    // max(L - 19, 1).
    static SoldierData ArcherData(int archerLevel);
    // The player's wall archer level.
    static int WallArcherLevel();

    static void Reflect(engine::TypeBuilder<WallBuilding>& t);

private:
    static inline float s_wallWidth = 0;
    static inline float s_height = 0;
    std::vector<SoldierBase*> LiveArchers() const;
};
