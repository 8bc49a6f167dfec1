#pragma once
#include "game/battle/AnimHeroBase.h"

// Boss (Azrael): marches for the castle wall and strikes nothing else.
class AzraelBoss : public AnimHeroBase {
public:
    void FindLogic() override;
};
