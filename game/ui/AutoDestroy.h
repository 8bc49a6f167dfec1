#pragma once
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {
template <typename C> class TypeBuilder;
}

// Destroys its object time seconds (scaled) after each enabling; an object disabled in between lives on.
class AutoDestroy : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<AutoDestroy>& t);

    float time = 0;

    void OnEnable() override;

private:
    engine::Routine DestroyLater(float delay);
};
