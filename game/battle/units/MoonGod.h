#pragma once
#include "game/battle/ShooterAnimHero.h"

// Moon Goddess: a hero who shoots the nearest enemy; the moonfire skill comes with the hero skills.
class MoonGod : public ShooterAnimHero {};
