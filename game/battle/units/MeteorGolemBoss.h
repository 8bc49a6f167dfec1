#pragma once
#include "game/battle/AnimHeroBase.h"

// Boss (Meteor Golem): marches for the castle wall and strikes nothing else.
class MeteorGolemBoss : public AnimHeroBase {
public:
    void FindLogic() override;
};
