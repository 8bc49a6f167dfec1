#pragma once
#include "game/battle/GameInOut.h"
#include <map>

#include "engine/core/Object.h"
#include "game/app/MonoSingleton.h"

class SoldierPosMono;

// The deployment positions of a battle or camp scene by number: which are open at the wall's level, their
// start with the battle, and what may stand where.
class SoldierPosMagr : public MonoSingleton<SoldierPosMagr> {
public:
    std::map<int, engine::Ref<SoldierPosMono>> monos;

    // The grid of the screen in play: a live grid holding positions (the camp's or the battle's, whichever is
    // active), else the singleton slot's. The slot alone can name a grid made by an early lookup while the
    // scene's own was still being built, which holds no positions.
    static SoldierPosMagr* Instance();
    // Whether such a grid exists, without making one.
    static bool hasIns();
    int count = 0;
    // An attack level: the positions belong to the computer and cannot be tapped.
    bool enemy = false;

    // Each position registers itself when it is created.
    void AddMono(SoldierPosMono* mono);
    // After a wall upgrade: positions that open or close show a puff of smoke.
    void RefreshMonosEnable();
    // The one-time guide to a new position: at wall level 3, on an empty position 5, 1.5 s later.
    void TryShowPlacementGuide();
    static constexpr int kPlacementGuideWallLevel = 3;
    static constexpr int kPlacementGuidePos = 5;
    static constexpr float kPlacementGuideDelay = 1.5f;
    void StartBattle();
    // Every frame: a tap on a position reaches it.
    void Update() override;

    // The layer the positions' colliders are on; taps look only there, through the units standing on them.
    static constexpr int kSoldierPosLayer = 8;
    static int SoldierPosLayer();
    // The layer of the battlefield's ground, which screen points are projected onto.
    static constexpr int kPlaneLayer = 9;
    static int PlaneLayer();
    GameInOut inOut{1 << kSoldierPosLayer};
    // Recreates the unit of position pos from the player's record.
    void RefreshPos(int pos);
    // Whether unit id may stand on position pos (same role category).
    bool CanSet(int pos, int id) const;
    SoldierPosMono* GetMono(int pos) const;

    // The number of positions the wall's current level opens.
    static int GridCount();
    // Whether position pos is open for the player at that grid count.
    static bool IsEnabled(int pos, int gridCount, bool enemySide) {
        return !enemySide && gridCount >= pos && pos > 0;
    }
};
