#pragma once
#include "game/battle/AOEDamageEffect.h"

// The lightning of the Zeus skill: an area effect like any other.
class ZeusSkillEffect : public AOEDamageEffect {
public:
    static void Reflect(engine::TypeBuilder<ZeusSkillEffect>& t);
};
