#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Graphic.h"

namespace engine {

// What a hit test found under a pointer.
struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    // Draw position counted from the top: 0 is the topmost graphic under the pointer.
    int index = 0;
    // Where the pointer was, in screen pixels.
    Vector2 screenPosition;
    bool isValid() const { return gameObject.get() != nullptr; }
};

// One pointer (the mouse with one of its buttons, or a finger) as the event handlers see it. Positions are in
// screen pixels, origin bottom-left, y up.
class PointerEventData {
public:
    enum class InputButton { Left = 0, Right = 1, Middle = 2 };

    // -1, -2, -3 for the left, right and middle mouse buttons; a finger's id for touches.
    int pointerId = -1;
    InputButton button = InputButton::Left;
    Vector2 position;
    // Movement since the last frame.
    Vector2 delta;
    Vector2 pressPosition;
    Vector2 scrollDelta;
    // Seconds since start-up (real time) of the last click, and how many clicks in a row.
    float clickTime = 0;
    int clickCount = 0;

    // The object the press went to (the first object up from the hit that handles the press, or else the
    // first that handles clicks), and the hit itself.
    Ref<GameObject> pointerPress;
    Ref<GameObject> rawPointerPress;
    Ref<GameObject> lastPress;
    // The object that handles dragging for this press.
    Ref<GameObject> pointerDrag;
    // The object under the pointer that received enter.
    Ref<GameObject> pointerEnter;
    // Every object the pointer is inside (the hit and its ancestors that handle enter).
    std::vector<Ref<GameObject>> hovered;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;

    bool eligibleForClick = false;
    bool dragging = false;
    // Drag handlers may switch the threshold off for this press (sliders follow the pointer at once).
    bool useDragThreshold = true;
    // Set by a handler to stop the event going further up (not used by bubbling, which stops at the first
    // handler anyway).
    bool used = false;

    bool IsPointerMoving() const { return delta.sqrMagnitude() > 0; }
    void Use() { used = true; }
};

} // namespace engine
