#pragma once
#include "game/battle/ShooterAnimHero.h"

// Apollo: a hero who shoots the nearest enemy; his blessing makes the wall archers shoot faster.
class ApolloHero : public ShooterAnimHero {
public:
    // The sun over the hero as he blesses the archers (their own auras may be few or far off).
    static constexpr const char* SKILL_EFFECT_NAME = "SunBlessingEffect";

    void InitData(const SoldierData& data, bool isEnemy, bool isRefresh) override;
    // The base cast, then every wall archer shoots faster by the skill value for the skill's second value
    // in seconds.
    void ReleaseSkill(int index, float mpCost) override;
};
