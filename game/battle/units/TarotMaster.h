#pragma once
#include "game/battle/ShooterAnimHero.h"

// Tarot Master: a hero who shoots the nearest enemy; his doom card weakens the defence of every enemy.
class TarotMaster : public ShooterAnimHero {
public:
    // The card he turns over; every enemy then wears the fear mark.
    static constexpr const char* SKILL_EFFECT_NAME = "DoomCardEffect";

    void InitData(const SoldierData& data, bool isEnemy, bool isRefresh) override;
    // The base cast, then a defence debuff of the skill value on every enemy.
    void ReleaseSkill(int index, float mpCost) override;
};
