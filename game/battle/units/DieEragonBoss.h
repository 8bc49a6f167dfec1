#pragma once
#include "game/battle/AnimHeroBase.h"

// Boss (the old dragon): marches for the castle wall and strikes nothing else.
class DieEragonBoss : public AnimHeroBase {
public:
    void FindLogic() override;
};
