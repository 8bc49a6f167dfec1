#pragma once
#include "game/battle/AnimHeroBase.h"

// Boss (Ye Cha): marches for the castle wall and strikes nothing else.
class YechaBoss : public AnimHeroBase {
public:
    void FindLogic() override;
};
