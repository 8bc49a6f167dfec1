#pragma once
#include <vector>

#include "engine/math/Vector3.h"
#include "game/battle/ShooterAnimHero.h"

// Storm Father: a hero who shoots the nearest enemy; his thunderbolt strikes a chosen spot.
class Zeus : public ShooterAnimHero {
public:
    static constexpr const char* SKILL_EFFECT_NAME = "ZeusSkill";
    static constexpr float SKILL_RANGE = 3.0f;
    static constexpr float SKILL_START_TIME = 0.3f;

    // The base, the skill at the hero's level and the skill's hit.
    void InitData(const SoldierData& data, bool isEnemy, bool isRefresh) override;
    // Aims the skill (the player picks the spot, automatic battle takes the target's); MP and cooldown are
    // taken only when the spot is chosen.
    void ReleaseSkill(int index, float mpCost) override;
    // Casts at pos: the area effect with the skill's hit, then the base cast (MP and cooldown).
    void ShowEffect(engine::Vector3 pos, float mpCost);
};
