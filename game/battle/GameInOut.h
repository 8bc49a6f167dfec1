#pragma once
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"

namespace engine {
class GameObject;
}

// Taps and long presses on world objects: a press that hits a collider on the object layers and is released
// (or held) over the same collider without moving more than the tolerance.
class GameInOut {
public:
    enum class ETouchType { None = 0, Click = 1, LongClick = 2 };

    // What a tap on a world object does.
    class IClick {
    public:
        virtual ~IClick() = default;
        virtual void Click3D() = 0;
    };
    class ILongClick {
    public:
        virtual ~ILongClick() = default;
        virtual void LongClick3D() = 0;
    };

    static constexpr float LongClickTime = 0.3f;
    static constexpr float ClickFaultTolerance = 0.1f;

    explicit GameInOut(int layerMask) : objLayer(layerMask) {}

    // Call once per frame.
    ETouchType Click();
    // Whether the pointer is over an interface element.
    static bool ClickHasUI();
    // The pointer of this frame (the first finger, else the mouse) and its press phases; false when neither
    // is pressed, pressing or lifting.
    static bool PointerThisFrame(engine::Vector3& screen, bool& began, bool& held, bool& ended);

    const engine::RaycastHit& HitObj() const { return hitObj_; }
    engine::GameObject* GuideGO() const;
    // When set, only this object can be tapped (a guide is pointing at it).
    void SetGuideGO(engine::GameObject* go);

    bool downing = false;
    engine::Vector3 lastTouchDown{};
    float downTime = 0;
    int objLayer;

private:
    bool Cast(engine::Vector3 screen, engine::RaycastHit& hit) const;
    bool SameTarget(engine::Vector3 screen) const;
    bool MovedTooFar(engine::Vector3 screen) const;

    engine::RaycastHit hitObj_{};
    engine::ObjectId hitCollider_{};
    engine::ObjectId guide_{};
};
