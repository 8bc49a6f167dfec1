#pragma once
#include "engine/core/Component.h"

namespace engine {
template <typename C> class TypeBuilder;
}

// Drives the countdown handles once per frame in the late-update phase, so they advance after every ordinary
// per-frame update of the frame. Survives scene changes.
class TimerMono : public engine::Behaviour {
public:
    bool useTimeScale = true;

    void Awake() override;
    void LateUpdate() override;
    static void Reflect(engine::TypeBuilder<TimerMono>& t);
};
