/*
 * Holds a rate and a countdown that SetValue fills together; until then the duration is 0, so the
 * first Update would end the buff.
 */
#pragma once
#include "game/battle/BuffBase.h"
#include "game/battle/IBuffer.h"

// Shortens the time between attacks for a time.
class AtkSpeedBuff : public BuffBase, public IAttackSpeedBuffer {
public:
    float rateValue = 0;
    float duration = 0;
    bool buffEnd = false;

    void SetValue(float rate, float time);

    float Handle() override { return rateValue; }
    void Update() override;
    std::vector<std::type_index> BufferInterfaces() const override { return {typeid(IAttackSpeedBuffer)}; }
};
