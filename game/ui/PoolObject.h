#pragma once
#include "engine/core/Component.h"

class ObjectPool;

// Marker on every copy an ObjectPool made.
class PoolObject : public engine::Component {
public:
    // The visibility a canvas-group pool gives its copies; hidden copies are see-through, take no input and
    // are not hit by the pointer.
    struct CanvasGroupState {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };

    bool isInPool = false;
    // The owning pool; cleared when the pool goes away before its copies.
    ObjectPool* pool = nullptr;
    CanvasGroupState canvasGroup;
};
