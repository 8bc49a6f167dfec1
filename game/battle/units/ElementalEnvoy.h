#pragma once
#include "game/battle/AnimHeroBase.h"

// Elemental Envoy: a support hero who strikes nothing; her flow runs every placed hero's cooldown ahead.
class ElementalEnvoy : public AnimHeroBase {
public:
    // Shown on her and on every hero whose cooldown her flow moves ahead.
    static constexpr const char* SKILL_EFFECT_NAME = "ElementalFlowEffect";

    void InitData(const SoldierData& data, bool isEnemy, bool isRefresh) override;
    // Chooses no target, so the hero never enters Attacking by itself.
    void FindLogic() override;
    // Raises every placed hero's cooldown bar by the skill value first, then the base cast empties her own.
    void ReleaseSkill(int index, float mpCost) override;
};
