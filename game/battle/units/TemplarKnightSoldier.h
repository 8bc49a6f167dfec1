#pragma once
#include "game/battle/AnimHeroBase.h"

// Armoured knight; fights with the base rules.
class TemplarKnightSoldier : public AnimHeroBase {};
