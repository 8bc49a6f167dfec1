#pragma once
#include "game/battle/AnimHeroBase.h"

// Young caster that strikes from its attack range on the attack frame; fights with the base rules.
class MagicApprenticeSoldier : public AnimHeroBase {};
