#pragma once
#include "game/battle/AnimHeroBase.h"

// Dark caster that strikes from its attack range on the attack frame; fights with the base rules.
class NecromancerSoldier : public AnimHeroBase {};
