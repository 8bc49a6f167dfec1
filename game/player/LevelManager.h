#pragma once
#include <memory>

#include "engine/core/Event.h"
#include "game/app/ClassSingleton.h"

class LevelDataModel;

// Which defend level is unlocked and which is played next, with that level's data. The progress is shared by
// the whole process and kept in the engine preferences.
class LevelManager : public ClassSingleton<LevelManager> {
public:
    static constexpr int MAX_LEVEL_COUNT = 150;

    static inline int currentMaxLevel = 1;
    static inline int currentSelectLevel = 1;
    static inline bool isReplay = false;
    static inline bool isAttack = false;
    static inline std::shared_ptr<LevelDataModel> levelData;
    static inline std::shared_ptr<LevelDataModel> lastLevelData;
    // The stored invade level number, reported with the analytics events.
    static inline int currentAttackMaxLevel = 1;
    static inline int currentAttackSelectLevel = 1;

    // Raised with the new selection when a won defend battle moves it on.
    engine::Event<int> EvtLevelChange;

    // Start-up: reads the stored progress.
    void PreLoad();
    // Start-up: loads the selected level's data and adds the "跳关" console command.
    void Init();

    void LoadLevelData();
    static std::shared_ptr<LevelDataModel> LoadLevelData(int level);
    // The data of the coming battle: the selected level's, or for a replay the level before it.
    static std::shared_ptr<LevelDataModel> LevelData();

    // A won battle: a defend battle that is not a replay moves the selection on (up to the last level) and
    // unlocks it when it is new.
    void GameWin();
    // Levels above the last one are ignored.
    void SetSelectLevel(int level);
    bool IsFirstPass(int level) const { return level >= currentMaxLevel; }
    // Coins an automatic battle of that level costs.
    static int GetAutoBattleCost(int level);

    void AddCommands();

private:
    friend class ClassSingleton<LevelManager>;
    LevelManager() = default;
};
