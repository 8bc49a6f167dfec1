#pragma once
#include <vector>

#include "game/battle/AnimHeroBase.h"

// Thunder King: strikes nothing himself; his skill calls five storm guards onto the field.
class ThunderKing : public AnimHeroBase {
public:
    void InitData(const SoldierData& data, bool isEnemy, bool isRefresh) override;
    // Chooses no target, so the hero never enters Attacking by itself.
    void FindLogic() override;
    // The base cast, then five storm guards in one row where sent units appear, on the player's side.
    void ReleaseSkill(int index, float mpCost) override;

    // The storm over the king as he calls, and the smoke each guard appears in.
    static constexpr const char* SKILL_EFFECT_NAME = "StormGuardEffect";
    static constexpr const char* SUMMON_EFFECT_NAME = "AppearSmoke";
    static constexpr int SUMMON_ID = 50001;
    static constexpr int SUMMON_COUNT = 5;
    // The guards' health: no enemy ever wears it down (they cannot be hurt in any case).
    static constexpr float SUMMON_HP = 2147483648.0f;
    // Share of the wall's width the row of guards spans.
    static constexpr float SUMMON_ROW_WIDTH = 0.9f;
};
