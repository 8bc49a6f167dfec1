#pragma once
#include "game/battle/AnimHeroBase.h"

// Thunder King: strikes nothing himself; his storm guards do the fighting.
class ThunderKing : public AnimHeroBase {
public:
    // Chooses no target, so the hero never enters Attacking by itself.
    void FindLogic() override;
};
