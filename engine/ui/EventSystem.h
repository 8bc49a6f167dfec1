#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

template <typename C> class TypeBuilder;

// Turns pointer input into events on user-interface objects. One per world, on an object of its own; while
// enabled it runs at the start of every frame (the input phase): it latches Input, hit-tests every pointer
// against the canvases and sends enter/exit, down/up/click, the drag events and scroll.
//
// Touches are processed when any finger is down, else the mouse (left button with enter/exit; right and
// middle buttons press and click on their own). A click needs the release over the object that took the
// press, and no drag in between. A drag starts once the pointer has moved dragThreshold pixels from where it
// was pressed (at once when the drag handler switched the threshold off).
class EventSystem : public Behaviour {
public:
    static void Reflect(TypeBuilder<EventSystem>& t);

    static constexpr float kMultiClickSeconds = 0.3f;

    // The enabled event system, or nullptr.
    static EventSystem* current();

    int pixelDragThreshold() const { return dragThreshold_; }
    void SetPixelDragThreshold(int pixels) { dragThreshold_ = pixels < 0 ? 0 : pixels; }

    // Whether the pointer (mouse -1, or a finger id) is over a user-interface object that takes pointer
    // hits, as of this frame's processing.
    bool IsPointerOverGameObject(int pointerId = -1) const;
    // The pointer's state, or nullptr when it is not known.
    const PointerEventData* GetPointer(int pointerId) const;
    std::vector<RaycastResult> RaycastAll(Vector2 screenPoint) const;

    // One frame of input; the event system's frame step calls it.
    void Process();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Pointer {
        PointerEventData data;
        bool pressed = false;
        bool known = false;
    };

    void ProcessMouse();
    void ProcessTouches();
    Pointer& PointerFor(int id, PointerEventData::InputButton button);
    void UpdatePosition(Pointer& p, Vector2 position);
    void EnterExit(Pointer& p, GameObject* hovered);
    void Press(Pointer& p);
    void Drag(Pointer& p);
    void Release(Pointer& p);
    GameObject* Hit(Pointer& p);
    // Whether the mouse's last hit test still holds: the pointer rests, no button or wheel changed, and no
    // user-interface object, activation or screen size changed since.
    bool MouseHitStillHolds(const Pointer& left, Vector2 position) const;

    int dragThreshold_ = 10;
    int systemId_ = 0;
    std::map<int, Pointer> pointers_;
    // Set while input is handled: turning the system off then clears the pointers only afterwards.
    bool processing_ = false;
    bool resetPending_ = false;
    // What the mouse's last hit test was taken at.
    struct HitStamp {
        bool valid = false;
        uint64_t ui = 0;
        int screenWidth = 0;
        int screenHeight = 0;
    };
    HitStamp mouseHit_;
};

} // namespace engine
