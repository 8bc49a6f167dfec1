#include "game/screens/BattleCanvas.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/template/TypeRegistry.h"
#include "game/battle/SoldierBase.h"
#include "game/battle/UnitHooks.h"
#include "game/player/PlayerDataManager.h"

namespace {
const bool kRegistered = (engine::RegisterComponent<BattleCanvas>("BattleCanvas"), true);
} // namespace

void BattleCanvas::Awake() {
    (void)kRegistered;
    engine::Ref<BattleCanvas> self(this);
    UnitHooks::onReduceHp = [self](SoldierBase* unit, float reduceHp, bool crit) {
        if (BattleCanvas* c = self.get())
            c->OnReduceHp(unit, reduceHp, crit);
    };
    UnitHooks::currentMp = [self] {
        BattleCanvas* c = self.get();
        return c ? c->CurrentMp() : 0.0f;
    };
    UnitHooks::spendMp = [self](float cost) {
        if (BattleCanvas* c = self.get())
            c->ReduceMp(cost);
    };
    hooksInstalled_ = true;
}

void BattleCanvas::OnDestroy() {
    if (!hooksInstalled_)
        return;
    UnitHooks::onReduceHp = {};
    UnitHooks::currentMp = {};
    UnitHooks::spendMp = {};
}

void BattleCanvas::StartBattle() {
    mpSpeed = PlayerDataManager::Instance().MpRestoreSpeed();
}

void BattleCanvas::Update() {
    if (mp.value > mp.maxValue)
        return;
    mp.value = std::min(mp.maxValue, mp.value + engine::Time::deltaTime() * mpSpeed * mpSpeedRate);
}

void BattleCanvas::InitWallHp(SoldierBase* wallUnit, float maxHp, bool /*isEnemy*/) {
    wall = wallUnit;
    wallHP = Bar{maxHp, maxHp, true};
}

void BattleCanvas::OnReduceHp(SoldierBase* soldierBase, float resultReduceHp, bool resultCrit) {
    if (!soldierBase)
        return;
    if (soldierBase == wall.get())
        ReduceWallHp(resultReduceHp, resultCrit);
    for (const auto& b : bosses)
        if (b.get() == soldierBase) {
            ReduceBossHp(resultReduceHp, resultCrit);
            break;
        }
}

void BattleCanvas::ReduceWallHp(float reduceHp, bool /*crit*/) {
    // A negative amount raises the bar (a hero that heals the wall), never above its maximum.
    wallHP.value = std::clamp(wallHP.value - reduceHp, 0.0f, std::max(wallHP.maxValue, 0.0f));
}

void BattleCanvas::InitWaveInfo(int maxCount) {
    waveInfo = Bar{static_cast<float>(maxCount), static_cast<float>(maxCount), true};
}

void BattleCanvas::ReduceWaveInfo() {
    waveInfo.value = std::max(0.0f, waveInfo.value - 1);
}

void BattleCanvas::InitBossHp(SoldierBase* boss, float maxHp) {
    bosses.emplace_back(boss);
    bossMaxHp += maxHp;
    bossHP.shown = true;
    waveInfo.shown = false;
    bossHP.maxValue = bossMaxHp;
    bossHP.value += maxHp;
}

void BattleCanvas::ReduceBossHp(float reduceHp, bool /*crit*/) {
    bossHP.value = std::max(0.0f, bossHP.value - reduceHp);
}

void BattleCanvas::InitMp(float maxMp) {
    mp = Bar{maxMp, maxMp, true};
}

void BattleCanvas::ReduceMp(float val) {
    mp.value = std::max(0.0f, mp.value - val);
}
