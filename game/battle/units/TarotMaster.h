#pragma once
#include "game/battle/ShooterAnimHero.h"

// Tarot Master: a hero who shoots the nearest enemy; the doom card skill comes with the hero skills.
class TarotMaster : public ShooterAnimHero {};
