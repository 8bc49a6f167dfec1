#pragma once
#include "game/battle/AnimHeroBase.h"

// Ogre: ignores flying imps and burrowers, leaves the wall for a unit close at hand, and its club leaves a
// ground crack in front of it.
class OgreHero : public AnimHeroBase {
public:
    static constexpr float LEAVE_WALL_RANGE = 1.5f;
    static constexpr const char* STRIKE_EFFECT = "ogre_attack";

    void FindLogic() override;
    void Attack(Damage damage) override;
};
