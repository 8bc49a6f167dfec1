#pragma once
#include "game/battle/ShooterAnimHero.h"

// Storm Father: a hero who shoots the nearest enemy; the thunderbolt skill comes with the hero skills.
class Zeus : public ShooterAnimHero {};
