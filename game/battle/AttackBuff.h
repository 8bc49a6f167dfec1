#pragma once
#include "game/battle/BuffBase.h"
#include "game/battle/IBuffer.h"

// Raises the unit's attack by a rate of its stored attack, for a time or until removed.
class AttackBuff : public BuffBase, public IAttackBuffer {
public:
    float rateValue = 0;
    // Seconds left.
    float duration = 0;
    bool buffEnd = false;
    bool timeLimit = true;

    // Timed.
    void SetValue(float rate, float time);
    // Lasting: ends only when removed.
    void SetValue(float rate);

    float Handle(float modelAttack, float attack) override;
    void Update() override;
    std::vector<std::type_index> BufferInterfaces() const override { return {typeid(IAttackBuffer)}; }
};
