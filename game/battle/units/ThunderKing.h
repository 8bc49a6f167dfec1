#pragma once
#include "game/battle/AnimHeroBase.h"

// Thunder King: strikes nothing himself; his skill calls five storm guards onto the field.
class ThunderKing : public AnimHeroBase {
public:
    void InitData(const SoldierData& data, bool isEnemy, bool isRefresh) override;
    // Chooses no target, so the hero never enters Attacking by itself.
    void FindLogic() override;
};
