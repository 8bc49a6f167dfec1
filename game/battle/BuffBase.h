#pragma once
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class SoldierBase;

// A modifier attached to one unit: a behaviour on the unit's object, filed in the unit's buff map under the
// buffer interfaces of its class.
class BuffBase : public engine::Behaviour {
public:
    // The unit that carries the buff.
    engine::Ref<SoldierBase> hero;
    // Accumulated weakening, kept in [0, 1].
    float weakenVal = 0;
    // Buffs that have weakened this one, each counted once.
    std::vector<engine::Ref<BuffBase>> weakenSouurces;

    virtual void Init(SoldierBase* hero);
    virtual void Weaken(BuffBase* buffBase, float v);
    // Takes the buff off its unit and destroys it.
    virtual void BuffEnd();

    // The buffer interfaces this buff is filed under.
    virtual std::vector<std::type_index> BufferInterfaces() const = 0;
};
