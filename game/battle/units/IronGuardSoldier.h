#pragma once
#include "game/battle/AnimHeroBase.h"

// Heavy foot soldier in plate; fights with the base rules.
class IronGuardSoldier : public AnimHeroBase {};
