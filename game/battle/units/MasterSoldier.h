#pragma once
#include "game/battle/AnimHeroBase.h"

// Battle mage that strikes from its attack range on the attack frame; fights with the base rules.
class MasterSoldier : public AnimHeroBase {};
