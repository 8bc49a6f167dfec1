#pragma once
#include "game/battle/BaseEffect.h"

// The aura of a wall archer's attack-speed buff.
class UpSpeedEffect : public BaseEffect {
public:
    // How long the aura shows, whatever the buff's own duration.
    static constexpr float SHOW_TIME = 5;
    static void Reflect(engine::TypeBuilder<UpSpeedEffect>& t);
};
