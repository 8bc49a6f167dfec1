#pragma once
#include "game/battle/AnimHeroBase.h"

// Boss (Undead Lord): marches for the castle wall and strikes nothing else.
class UnDeadBoss : public AnimHeroBase {
public:
    void FindLogic() override;
};
