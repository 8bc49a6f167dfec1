#pragma once
#include "game/battle/AnimHeroBase.h"

// Demon: its claws leave a burst of flame on the unit it strikes.
class DemonSoldier : public AnimHeroBase {
public:
    static constexpr const char* STRIKE_EFFECT = "demon_attack";

    void Attack(Damage damage) override;
};
