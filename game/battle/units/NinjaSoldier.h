#pragma once
#include "game/battle/AnimHeroBase.h"

// Fast foot soldier; fights with the base rules (its speed comes from the unit table).
class NinjaSoldier : public AnimHeroBase {};
