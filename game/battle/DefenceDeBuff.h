#pragma once
#include "game/battle/BuffBase.h"
#include "game/battle/IBuffer.h"

namespace engine {
class Behaviour;
}

// Lowers the unit's defence by a rate of its stored defence (a negative value raises it). Lasts as long as
// the unit.
class DefenceDeBuff : public BuffBase, public IDefenseBuffer {
public:
    float value = 0;
    // An effect reference; nothing assigns it.
    engine::Ref<engine::Behaviour> effect;

    void SetReduceDefence(float v) { value = v; }

    float Handle(float modelDefense, float defense) override { return defense - value * modelDefense; }
    std::vector<std::type_index> BufferInterfaces() const override { return {typeid(IDefenseBuffer)}; }
};
