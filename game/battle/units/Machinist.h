#pragma once
#include "game/battle/AnimHeroBase.h"

// Machinist: a support hero who strikes nothing; his overdrive makes the wall archers hit harder.
class Machinist : public AnimHeroBase {
public:
    // The engine's flare over the hero as the archers' attack rises.
    static constexpr const char* SKILL_EFFECT_NAME = "OverdriveEffect";

    void InitData(const SoldierData& data, bool isEnemy, bool isRefresh) override;
    // Chooses no target, so the hero never enters Attacking by itself.
    void FindLogic() override;
    // The base cast, then every wall archer hits harder by the skill value for the skill's second value in
    // seconds.
    void ReleaseSkill(int index, float mpCost) override;
};
