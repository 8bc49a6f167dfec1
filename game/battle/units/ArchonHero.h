#pragma once
#include "game/battle/ShooterAnimHero.h"

// Archon: a hero who shoots the nearest enemy; the judgement skill comes with the hero skills.
class ArchonHero : public ShooterAnimHero {};
