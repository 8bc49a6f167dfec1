#pragma once
#include "game/battle/ShooterAnimHero.h"

// Dracula: a hero who shoots the nearest enemy; the wall-mending bite comes with the hero skills.
class Dracula : public ShooterAnimHero {};
