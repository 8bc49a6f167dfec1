#pragma once
#include "engine/core/Event.h"
#include "game/battle/BuffBase.h"
#include "game/battle/IBuffer.h"

// Freezes the unit: half walking speed for 2 seconds, with the freeze effect on it. Its interface key stays
// on the unit afterwards, which is how freeze sources see that a unit was frozen before.
class IceBuff : public BuffBase, public IIceBuffer {
public:
    static constexpr float FREEZE_TIME = 2.0f;
    static constexpr float SPEED_FACTOR = 0.5f;

    // The freeze effect shown on the unit.
    engine::Ref<engine::Behaviour> effect;

    void Init(SoldierBase* hero) override;
    void BuffEnd() override;
    void OnDestroy() override;
    std::vector<std::type_index> BufferInterfaces() const override { return {typeid(IIceBuffer)}; }

private:
    void RecycleEffect();
    engine::EventToken deadToken_;
    bool ended_ = false;
};
