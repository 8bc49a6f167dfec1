#pragma once
#include "game/battle/AnimHeroBase.h"

// Boss (Soul Hunter): marches for the castle wall and strikes nothing else.
class SoulHunterBoss : public AnimHeroBase {
public:
    void FindLogic() override;
};
