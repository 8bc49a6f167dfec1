#pragma once
#include "game/battle/ShooterAnimHero.h"

// Apollo: a hero who shoots the nearest enemy; the blessing of the wall archers comes with the hero skills.
class ApolloHero : public ShooterAnimHero {};
