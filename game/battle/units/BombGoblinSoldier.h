#pragma once
#include "game/battle/AnimHeroBase.h"

// Bomb goblin: runs for the castle wall and blows itself up with its first hit; killed before that, it
// blows up all the same. Either way it pays its reward once and is gone at once.
class BombGoblinSoldier : public AnimHeroBase {
public:
    static constexpr float BOMB_EXP_SCALE = 0.03f;
    static constexpr float BOMB_EXP_HEIGHT = 0.25f;
    static constexpr const char* BOMB_EFFECT = "BombExplosion";

    void FindLogic() override;
    void Attack(Damage damage) override;
    void OnDie() override;

    bool Exploded() const { return exploded_; }

private:
    bool exploded_ = false;
};
