#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "game/battle/BattleManager.h"

class LevelDataModel;

// The controller of a defend battle: after the battle starts it creates the level's enemy waves one unit at
// a time on the spawn line, pays the kill rewards, and decides the result: a win when every created enemy
// is dead and no more will come, a loss when the castle wall falls.
class EnemyAttackBattleMag : public BattleManager {
public:
    // The spawn line; re-bound at creation to the object of that name under the controller's parent.
    engine::Ref<engine::Transform> spawnTran;
    // Width of the spawn line.
    float width = 5;
    // A boss has been created.
    bool isBossLevel = false;

    // What the battle has done so far, for the result and the headless summary.
    // Units the level's waves list; a unit whose kind has no template is not created.
    int enemiesPlanned = 0;
    int enemiesCreated = 0;
    int enemiesKilled = 0;
    // Game time (seconds since the battle scene started) at which the result was decided; -1 before.
    float resultTime = -1;
    bool playerWin = false;

    // Services the battle calls without owning them, installed by the effects and sound code when they
    // start; skipped when not installed.
    static inline std::function<void(SoldierBase* target, int coin)> showKillCoinEffect;
    static inline std::function<void()> playVictoryCheer;

    // Creation step: the base's, the spawn line, the statistics hook, and the wave routine.
    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void StartBattle() override;
    // Rewards for a computer-side death, then the result check.
    void OnDie(SoldierBase* soldier) override;
    // The first call decides: statistics are closed and the end dialog opens two seconds later.
    void GameOver(bool win, bool isBossLevel, bool isAttack) override;
    void BroadcastOver(bool playerWin) override;

    // The waves this battle plays: the selected level's, unless a test or tool set them.
    std::shared_ptr<LevelDataModel> levelData;

    // The resource of the level table, which broken wave content is reported against.
    static std::string LevelTable();
    // The range of the drawn pause after a wave on level `level`.
    static std::pair<float, float> BandPauseRange(int level);
    // Local x on the spawn line of the bossCount-th boss of the battle (counting from 1).
    static float BossSpawnX(int bossCount, float width);
    // Whether a created enemy is still alive (units that left the side list while fought included).
    bool AnyEnemyAlive() const;

    static void Reflect(auto& t) {
        t.Field("camPos1", &BattleManager::camPos1)
            .Field("createSoldierPos", &BattleManager::createSoldierPos)
            .Field("spawnTran", &EnemyAttackBattleMag::spawnTran)
            .Field("width", &EnemyAttackBattleMag::width);
    }

private:
    engine::Routine WaveRoutine();
    void CheckWin();
    // The castle wall standing in the scene (the object "Wall" beside the controller).
    engine::Ref<SoldierBase> sceneWall_;
    float startTime_ = 0;
    bool statsHookInstalled_ = false;
    std::vector<engine::Ref<SoldierBase>> created_;
};
