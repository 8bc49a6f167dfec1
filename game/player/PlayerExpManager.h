#pragma once
#include "engine/core/Event.h"
#include "game/app/ClassSingleton.h"

// The player's level and the experience gathered toward the next one, kept in the engine preferences. Each
// level gained grants one skill point.
class PlayerExpManager : public ClassSingleton<PlayerExpManager> {
public:
    int playerLevel = 1;
    float exp = 0;
    // Experience the next level needs; infinite when the experience table has no next level.
    float levelUpExp = 0;

    engine::Event<> EvtExpChange;

    // Reads the stored level and experience and looks up the next level's need.
    void Init();
    float GetExp() const { return exp; }
    int GetPlayerLevel() const { return playerLevel; }
    // Adds experience; at most one level is gained per call, the surplus counts at the next call.
    void AddExp(float add);
    void LevelUp();
    // Share of the next level reached; 1 when there is no next level.
    float GetExpProgress() const;

private:
    friend class ClassSingleton<PlayerExpManager>;
    PlayerExpManager() = default;

    // The experience needed to reach `level`, or infinity when the table has no such row.
    static float ExpToReach(int level);
};
