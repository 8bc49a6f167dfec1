#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"

// A light streak that sweeps across its object over and over while enabled.
class SwipeLight : public engine::Behaviour {
public:
    static constexpr float kDistance = 1000;
    static constexpr float kTime = 1.5f;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    engine::Vector3 Origin() const { return origin_; }

private:
    void RecordOrigin();

    engine::Vector3 origin_{};
    bool hasOrigin_ = false;
    engine::Tween tween_;
};
