#pragma once
#include "game/battle/ShooterAnimHero.h"

// Robin Hood: a hero who shoots the nearest enemy; the arrow storm comes with the hero skills.
class RobinHood : public ShooterAnimHero {};
