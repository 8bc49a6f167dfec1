#pragma once
#include "engine/core/Object.h"
#include "game/battle/ShooterAnimHero.h"

class AttackBuff;

// Robin Hood: a hero who shoots the nearest enemy; his arrow storm looses 20 quick arrows with a stronger
// attack, after which his normal pace returns.
class RobinHood : public ShooterAnimHero {
public:
    // The gust about the hero as the storm of arrows begins.
    static constexpr const char* SKILL_EFFECT_NAME = "ArrowStormEffect";

    static constexpr int FAST_SHOOT_COUNT = 20;
    // Animation speed and seconds between shots during the storm.
    static constexpr float FAST_ANIM_SPEED = 4;
    static constexpr float FAST_ATK_SPEED = 0.2f;

    void InitData(const SoldierData& data, bool isEnemy, bool isRefresh) override;
    // The base cast, then the storm: quick shots with a lasting attack buff of the skill value.
    void ReleaseSkill(int index, float mpCost) override;
    // One shot; the storm's last shot ends it.
    void Attack(Damage damage) override;
    // The base, and a storm still running ends, so the attack interval is restored.
    void GameOver(bool b) override;

    bool InFastShoot() const { return fastShooting_; }
    int ShootCount() const { return shootCount_; }

private:
    void EndSkill();

    bool fastShooting_ = false;
    int shootCount_ = 0;
    float savedAtkSpeed_ = 0;
    engine::Ref<AttackBuff> skillBuff_;
};
