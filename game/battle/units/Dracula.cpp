/*
 * Turns the health a hit took into repair for the wall. AttackForTarget lets the base strike,
 * takes a share of the result, keeps the fraction in remainder_ and passes the whole points to the
 * wall, its bar and the battle screen. InitData clears the fraction.
 */
#include "game/battle/units/Dracula.h"

#include <algorithm>
#include <cmath>

#include "game/battle/BattleManager.h"
#include "game/battle/HeroSkillInfo.h"
#include "game/battle/HeroSkillManager.h"
#include "game/screens/BattleCanvas.h"
#include "game/ui/BloodStrand.h"

void Dracula::InitData(const SoldierData& data, bool enemySide, bool isRefresh) {
    ShooterAnimHero::InitData(data, enemySide, isRefresh);
    HeroSkillManager::InitHeroSkill(*this);
    remainder_ = 0;
}

int Dracula::AttackForTarget(SoldierBase* target, Damage damage, bool unCheckState) {
    const int taken = ShooterAnimHero::AttackForTarget(target, std::move(damage), unCheckState);
    if (taken <= 0 || !HeroSkillInfo())
        return taken;
    // With a value of 0.3 and 5 health taken, x is 1.5: one point goes to the wall and 0.5 waits
    // for the next hit.
    const float x = HeroSkillInfo()->value * static_cast<float>(taken) + remainder_;
    const float whole = std::floor(x);
    remainder_ = x - whole;
    if (whole <= 0)
        return taken;
    // The wall itself mends with its bar, so what the bar shows is what the wall can still take.
    BattleManager* bm = BattleManager::Current();
    if (SoldierBase* wall = bm ? bm->wallBuilding.get() : nullptr; wall && !wall->isDead) {
        // The repair stops at maxHp.
        wall->battleData.hp = std::min(wall->battleData.maxHp, wall->battleData.hp + whole);
        if (BloodStrand* bar = wall->Bar())
            bar->ReduceHp(-whole);
    }
    if (BattleCanvas::hasIns())
        BattleCanvas::Instance()->ReduceWallHp(-whole);
    return taken;
}

void Dracula::CheckReleaseSkill(int /*index*/) {}
