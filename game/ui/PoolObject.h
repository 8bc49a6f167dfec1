#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class CanvasGroup;
}

class ObjectPool;

// Marker on every copy an ObjectPool made.
class PoolObject : public engine::Component {
public:
    bool isInPool = false;
    // The owning pool; cleared when the pool goes away before its copies.
    ObjectPool* pool = nullptr;
    // In a canvas-group pool, the copy's own group that hides it while idle (found or added when made).
    engine::Ref<engine::CanvasGroup> canvasGroup;
};
