#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Sequence.h"

namespace engine {
template <typename C> class TypeBuilder;
}

// A pooled visual effect of the battle, shown by name. It gives itself back to its pool when its duration
// has run out (or when its owner recycles it).
class BaseEffect : public engine::Behaviour {
public:
    float duration = 2;
    bool isAutoRecycle = true;
    // Puts the object back into the effect cache.
    std::function<void()> recycleCallback;
    // A running tween sequence, stopped when the effect is recycled.
    engine::Sequence mainTween;
    float recycleTimer = 0;
    // The object's own scale, taken the first time it is scaled.
    engine::Vector3 initScale{};

    // Starts the effect where it stands; an effect whose parent is hidden stands free instead.
    virtual void Play();
    virtual void Setup() {}
    virtual void Recycle();
    // Stops its timed tasks first.
    virtual void RecycleEffect();
    // Local scale := the object's own scale times scale.
    void SetScale(float scale);
    void ChangeDuration(float d) { duration = d; }
    void SetupRecycle(std::function<void()> callback) { recycleCallback = std::move(callback); }
    void Update() override;

    static void Reflect(engine::TypeBuilder<BaseEffect>& t);
};
