#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"

// Bobs its object up and down while enabled (an arrow or a badge asking for a tap).
class ShakeUp : public engine::Behaviour {
public:
    static constexpr float kRise = 40;
    static constexpr float kTime = 0.5f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    engine::Vector3 Origin() const { return origin_; }

private:
    engine::Vector3 origin_{};
    engine::Tween tween_;
};
