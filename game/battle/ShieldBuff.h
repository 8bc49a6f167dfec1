#pragma once
#include <string>

#include "game/battle/BuffBase.h"
#include "game/battle/IBuffer.h"

// Reduces injuries by a fraction while it lasts: for a time, or until it has absorbed its capacity.
class ShieldBuff : public BuffBase, public IInjurePreBuffer {
public:
    // Name of the effect shown on the unit (set in the template).
    std::string shieldName;
    engine::Ref<engine::Behaviour> effect;
    // Fraction of every hit taken off while the shield holds.
    float defense = 0;
    // Seconds left; no time limit while negative.
    float time = -1;
    // Capacity left; no capacity limit while negative.
    float hp = -1;

    template <typename Builder> static void Reflect(Builder& t) {
        t.Field("shieldName", &ShieldBuff::shieldName);
    }

    void InitByTime(float defense, float time);
    void InitByHP(float defense, float hp);

    void Init(SoldierBase* hero) override;
    void BuffEnd() override;
    void Update() override;
    void Handle(Damage damage, DamageStateProcessingResult& s) override;
    std::vector<std::type_index> BufferInterfaces() const override { return {typeid(IInjurePreBuffer)}; }

private:
    bool ended_ = false;
};
