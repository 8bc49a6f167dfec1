#pragma once
#include "game/battle/Damage.h"
#include "game/battle/DamageCalculation.h"
#include "game/battle/DamageStateProcessingResult.h"

class BuffBase;

// Marker base of the buffer interfaces: a buff is filed under every interface of its class that derives from
// it, and the unit's properties and the damage steps consult the buffs through these interfaces.
class IBuffer {
public:
    virtual ~IBuffer() = default;
};

// Sees every buff added to the unit after it.
class IAddBuffPreBuffer : public IBuffer {
public:
    virtual void Handle(BuffBase* buffBase) = 0;
};

// Folds the unit's attack: the new value from the stored attack and the running value.
class IAttackBuffer : public IBuffer {
public:
    virtual float Handle(float modelAttack, float attack) = 0;
};

// A rate added to 1; the time between attacks is divided by the sum.
class IAttackSpeedBuffer : public IBuffer {
public:
    virtual float Handle() = 0;
};

// Folds the unit's defence like IAttackBuffer.
class IDefenseBuffer : public IBuffer {
public:
    virtual float Handle(float modelDefense, float defense) = 0;
};

// Raises the attacker's hits.
class IAttackPreBuffer : public IBuffer {
public:
    virtual void Handle(Damage damage, DamageStateProcessingResult& stateResult) = 0;
};

// Declared for hit results on the attacker's side; no step consults it.
class IAttackPostBuffer : public IBuffer {
public:
    virtual void Handle(Damage damage, DamageCalculation::CalResult result,
                        DamageStateProcessingResult& stateResult) = 0;
};

// Reduces a hit before its provisional result.
class IInjurePreBuffer : public IBuffer {
public:
    virtual void Handle(Damage damage, DamageStateProcessingResult& stateResult) = 0;
};

// Sees the provisional result of a hit and adjusts the final one.
class IInjurePostBuffer : public IBuffer {
public:
    virtual void Handle(Damage damage, DamageCalculation::CalResult result,
                        DamageStateProcessingResult& stateResult) = 0;
};

// Marker of a frozen unit.
class IIceBuffer : public IBuffer {};
