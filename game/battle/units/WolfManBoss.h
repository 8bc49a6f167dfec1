#pragma once
#include "game/battle/AnimHeroBase.h"

// Boss (Wolf Man): marches for the castle wall and strikes nothing else.
class WolfManBoss : public AnimHeroBase {
public:
    void FindLogic() override;
};
