#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "game/app/MonoSingleton.h"

class SoldierBase;

// The battle HUD's values as the battle pushes them: the wall and boss hit points, the wave count and the
// shared mana pool, which regenerates after StartBattle. It installs the unit core's mana and health hooks
// while it lives. This model holds the values only; the drawn HUD keeps these calls and adds the widgets.
class BattleCanvas : public MonoSingleton<BattleCanvas> {
public:
    // One bar of the HUD.
    struct Bar {
        float value = 0;
        float maxValue = 0;
        bool shown = false;
    };

    Bar wallHP;
    Bar bossHP;
    Bar mp;
    Bar waveInfo;
    // Multiplier of mana regeneration (town and talent bonuses add to it).
    float mpSpeedRate = 1;
    // Mana regeneration per second; 0 until the battle starts.
    float mpSpeed = 0;
    engine::Ref<SoldierBase> wall;
    std::vector<engine::Ref<SoldierBase>> bosses;
    float bossMaxHp = 0;

    void Awake() override;
    void OnDestroy() override;
    // Mana regeneration.
    void Update() override;
    virtual void StartBattle();

    void InitWallHp(SoldierBase* wallUnit, float maxHp, bool isEnemy);
    // A unit took damage: the wall and boss bars follow their units.
    void OnReduceHp(SoldierBase* soldierBase, float resultReduceHp, bool resultCrit);
    void ReduceWallHp(float reduceHp, bool crit = false);
    void InitWaveInfo(int maxCount);
    void ReduceWaveInfo();
    // Several bosses share one bar.
    void InitBossHp(SoldierBase* boss, float maxHp);
    void ReduceBossHp(float reduceHp, bool crit = false);
    void InitMp(float maxMp);
    void ReduceMp(float val);
    float CurrentMp() const { return mp.value; }

private:
    bool hooksInstalled_ = false;
};
