/*
 * Turns the frame's mouse or touch state into handler calls on interface objects. Enabling the
 * component registers a step in its world's input phase, and each run updates one record per
 * pointer in pointers_: position first, then hit test, enter and exit, press, drag and release.
 * Press stores in that record the objects that Drag and Release address in later frames. They are
 * held in Refs and read again after handler calls, because a handler may destroy them. A handler
 * may also disable the system midway: the pointer loops then return early on resetPending_, and
 * Process clears the records last.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Input.h"

namespace engine {

namespace {

// One slot shared by all worlds; the system enabled last takes it.
Ref<EventSystem>& Current() {
    static Ref<EventSystem> current;
    return current;
}

// Lists the object and its ancestors, deepest first, which gives EnterExit its event order. Null
// gives an empty list.
std::vector<GameObject*> Chain(GameObject* go) {
    std::vector<GameObject*> out;
    for (GameObject* o = go; o; o = ExecuteEvents::Parent(o))
        out.push_back(o);
    return out;
}

bool Contains(const std::vector<GameObject*>& v, GameObject* o) {
    return std::find(v.begin(), v.end(), o) != v.end();
}

} // namespace

EventSystem* EventSystem::current() {
    if (EventSystem* es = Current().get(); es && es->isActiveAndEnabled())
        return es;
    return nullptr;
}

void EventSystem::OnEnable() {
    Current() = this;
    // Zero means not registered, so enabling again cannot add a second step. The step captures a
    // Ref rather than this, and does nothing once the component is gone.
    if (systemId_ == 0) {
        Ref<EventSystem> self(this);
        systemId_ = gameObject()->world()->AddSystem(FramePhase::Input, [self] {
            if (EventSystem* es = self.get())
                es->Process();
        });
    }
}

void EventSystem::OnDisable() {
    if (systemId_ != 0) {
        gameObject()->world()->RemoveSystem(systemId_);
        systemId_ = 0;
    }
    // Another system may have taken the slot since; it must keep it.
    if (Current().get() == this)
        Current() = nullptr;
    // A click can turn the system off (its screen goes away): the pointer being handled stays valid until
    // the handling ends.
    if (processing_) {
        resetPending_ = true;
        return;
    }
    pointers_.clear();
    mouseHit_ = HitStamp{};
}

void EventSystem::OnDestroy() {
    OnDisable();
}

// The result points into pointers_, so it must not be kept: a finger's record is erased when it
// lifts, and all records go when the system is disabled.
const PointerEventData* EventSystem::GetPointer(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.known ? &it->second.data : nullptr;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    const PointerEventData* p = GetPointer(pointerId);
    return p && p->pointerEnter.get() != nullptr;
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPoint) const {
    return GraphicRaycaster::RaycastAll(*gameObject()->world(), screenPoint);
}

void EventSystem::Process() {
    Input::Latch();
    processing_ = true;
    if (Input::touchCount() > 0)
        ProcessTouches();
    else if (Input::mousePresent())
        ProcessMouse();
    processing_ = false;
    if (resetPending_) {
        resetPending_ = false;
        pointers_.clear();
        mouseHit_ = HitStamp{};
    }
}

// Creates the record on first use. ProcessMouse holds its left record while this adds others,
// which works because inserting into a std::map leaves references to existing entries valid.
EventSystem::Pointer& EventSystem::PointerFor(int id, PointerEventData::InputButton button) {
    Pointer& p = pointers_[id];
    p.data.pointerId = id;
    p.data.button = button;
    return p;
}

void EventSystem::UpdatePosition(Pointer& p, Vector2 position) {
    // A pointer seen for the first time has no previous position, so its delta is zero rather than
    // a jump from the origin. A known one going from (100, 50) to (104, 47) gets (4, -3).
    p.data.delta = p.known ? position - p.data.position : Vector2{};
    p.data.position = position;
    p.known = true;
}

GameObject* EventSystem::Hit(Pointer& p) {
    auto hits = RaycastAll(p.data.position);
    // A miss stores an empty result, so Press and Release then work with a null object instead of
    // last frame's hit.
    p.data.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    return p.data.pointerCurrentRaycast.gameObject.get();
}

// Must run before UpdatePosition, which overwrites the previous position compared here.
bool EventSystem::MouseHitStillHolds(const Pointer& left, Vector2 position) const {
    if (!mouseHit_.valid || !left.known || left.data.position != position)
        return false;
    for (int b = 0; b < 3; ++b)
        if (Input::GetMouseButtonDown(b) || Input::GetMouseButtonUp(b))
            return false;
    return Input::mouseScrollDelta().sqrMagnitude() == 0 && mouseHit_.ui == GameObject::uiEpoch() &&
           mouseHit_.screenWidth == Screen::width() && mouseHit_.screenHeight == Screen::height();
}

void EventSystem::ProcessMouse() {
    Vector3 m = Input::mousePosition();
    Vector2 pos{m.x, m.y};
    Pointer& left = PointerFor(-1, PointerEventData::InputButton::Left);
    // The hit test lays out every canvas and walks every graphic: with the pointer at rest over an
    // unchanged interface it would find what it found last frame.
    const bool same = MouseHitStillHolds(left, pos);
    UpdatePosition(left, pos);
    GameObject* hit = nullptr;
    if (same) {
        hit = left.data.pointerCurrentRaycast.gameObject.get();
    } else {
        hit = Hit(left);
        // Taken after the hit test's own layout pass, which may have moved rectangles.
        mouseHit_ = HitStamp{true, GameObject::uiEpoch(), Screen::width(), Screen::height()};
    }
    EnterExit(left, hit);

    const PointerEventData::InputButton buttons[3] = {PointerEventData::InputButton::Left,
                                                      PointerEventData::InputButton::Right,
                                                      PointerEventData::InputButton::Middle};
    // Ids are -1 for left, -2 for right and -3 for middle. The last two borrow the left pointer's
    // hit and send no enter or exit. The order within a pass lets a press and release latched in
    // the same frame still produce both events.
    for (int b = 0; b < 3; ++b) {
        Pointer& p = b == 0 ? left : PointerFor(-1 - b, buttons[b]);
        if (b != 0) {
            UpdatePosition(p, pos);
            p.data.pointerCurrentRaycast = left.data.pointerCurrentRaycast;
        }
        if (Input::GetMouseButtonDown(b))
            Press(p);
        if (p.pressed && !resetPending_)
            Drag(p);
        if (Input::GetMouseButtonUp(b) && p.pressed && !resetPending_)
            Release(p);
        if (resetPending_)
            return;
    }

    Vector2 scroll = Input::mouseScrollDelta();
    if (scroll.sqrMagnitude() > 0 && hit) {
        left.data.scrollDelta = scroll;
        ExecuteEvents::ExecuteHierarchy<IScrollHandler>(hit,
                                                        [&](IScrollHandler& h) { h.OnScroll(left.data); });
    }
    // The wheel amount is nonzero only while scroll handlers run, so later events do not carry it.
    left.data.scrollDelta = Vector2{};
}

void EventSystem::ProcessTouches() {
    for (const Touch& t : Input::touches()) {
        // A finger id can be reused; dropping any old record makes the delta and click count start
        // afresh.
        if (t.phase == TouchPhase::Began)
            pointers_.erase(t.fingerId);
        Pointer& p = PointerFor(t.fingerId, PointerEventData::InputButton::Left);
        UpdatePosition(p, t.position);
        GameObject* hit = Hit(p);
        EnterExit(p, hit);
        if (t.phase == TouchPhase::Began)
            Press(p);
        if (p.pressed && !resetPending_)
            Drag(p);
        if (resetPending_)
            return;
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            if (p.pressed)
                Release(p);
            if (resetPending_)
                return;
            // A lifted finger is nowhere: leave everything it was over.
            EnterExit(p, nullptr);
            // Erased last, since p refers into this entry and EnterExit still uses it.
            pointers_.erase(t.fingerId);
        }
    }
}

void EventSystem::EnterExit(Pointer& p, GameObject* hovered) {
    PointerEventData& d = p.data;
    GameObject* old = d.pointerEnter.get();
    // With both null there can still be work: if the entered object was destroyed, its surviving
    // ancestors in d.hovered are owed their exits.
    if (old == hovered && (old || d.hovered.empty()))
        return;
    std::vector<GameObject*> oldChain;
    for (auto& r : d.hovered)
        if (GameObject* o = r.get())
            oldChain.push_back(o);
    // Only the difference between the chains gets events. Moving from button A to button B in one
    // panel sends exit to A and enter to B, and nothing to the panel.
    std::vector<GameObject*> newChain = Chain(hovered);
    // Leave what the pointer is no longer inside, deepest first; then enter the new objects, deepest first.
    for (GameObject* o : oldChain)
        if (!Contains(newChain, o))
            ExecuteEvents::Execute<IPointerExitHandler>(o,
                                                        [&](IPointerExitHandler& h) { h.OnPointerExit(d); });
    // Switched between the two passes: exit handlers still see the old pointerEnter, enter
    // handlers the new one.
    d.pointerEnter = hovered;
    d.hovered.clear();
    for (GameObject* o : newChain)
        d.hovered.emplace_back(o);
    for (GameObject* o : newChain)
        if (!Contains(oldChain, o))
            ExecuteEvents::Execute<IPointerEnterHandler>(
                o, [&](IPointerEnterHandler& h) { h.OnPointerEnter(d); });
}

void EventSystem::Press(Pointer& p) {
    PointerEventData& d = p.data;
    p.pressed = true;
    d.eligibleForClick = true;
    d.dragging = false;
    // Reset at each press, before the potential-drag event below, whose handler may switch it off
    // for this press.
    d.useDragThreshold = true;
    d.delta = Vector2{};
    d.pressPosition = d.position;
    d.pointerPressRaycast = d.pointerCurrentRaycast;
    GameObject* go = d.pointerCurrentRaycast.gameObject.get();

    GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        go, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    // An object that handles clicks but not presses still has to become pointerPress, or Release
    // could not match it for the click.
    if (!pressed)
        pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(go);

    float now = Time::realtimeSinceStartup();
    // The gap is measured from the previous press: presses on one object at 2.0, 2.25 and 2.5
    // seconds count 1, 2, 3, though the third is 0.5 after the first.
    if (pressed && d.lastPress.get() == pressed && now - d.clickTime < kMultiClickSeconds)
        ++d.clickCount;
    else
        d.clickCount = 1;
    d.clickTime = now;

    d.pointerPress = pressed;
    d.rawPointerPress = go;
    // Looked up separately from the press, so a button can take the press while the list around it
    // takes the drag.
    GameObject* drag = ExecuteEvents::GetEventHandler<IDragHandler>(go);
    d.pointerDrag = drag;
    if (drag)
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
}

void EventSystem::Drag(Pointer& p) {
    PointerEventData& d = p.data;
    GameObject* drag = d.pointerDrag.get();
    if (!drag)
        return;
    if (!d.dragging) {
        float t = static_cast<float>(dragThreshold_);
        // Compares squares to avoid a root. With a threshold of 10, a move of (6, 8) gives 100 and
        // starts the drag; (6, 7) gives 85 and does not.
        bool far = (d.position - d.pressPosition).sqrMagnitude() >= t * t;
        if (!d.useDragThreshold || far) {
            ExecuteEvents::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
            d.dragging = true;
            d.eligibleForClick = false;
            // The press loses its object when a drag takes over (a button inside a scrolling list).
            if (GameObject* press = d.pointerPress.get(); press && press != drag) {
                ExecuteEvents::Execute<IPointerUpHandler>(press,
                                                          [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
                // Its pointer-up has just been sent; clearing this keeps Release from sending a
                // second one.
                d.pointerPress = nullptr;
                d.rawPointerPress = nullptr;
            }
        }
    }
    // Also reached in the frame the drag begins. The target is read again because OnBeginDrag may
    // have destroyed it.
    if (d.dragging && d.IsPointerMoving())
        if (GameObject* target = d.pointerDrag.get())
            ExecuteEvents::Execute<IDragHandler>(target, [&](IDragHandler& h) { h.OnDrag(d); });
}

void EventSystem::Release(Pointer& p) {
    PointerEventData& d = p.data;
    p.pressed = false;
    GameObject* press = d.pointerPress.get();
    if (press)
        ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    // Found from what is under the pointer now, so letting go over a different click handler gives
    // no click.
    GameObject* clickTarget =
        ExecuteEvents::GetEventHandler<IPointerClickHandler>(d.pointerCurrentRaycast.gameObject.get());
    // Read again: the pointer-up handler may have destroyed the object.
    press = d.pointerPress.get();
    if (press && press == clickTarget && d.eligibleForClick)
        ExecuteEvents::Execute<IPointerClickHandler>(press,
                                                     [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    if (GameObject* drag = d.pointerDrag.get(); drag && d.dragging)
        ExecuteEvents::Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    // Saved before the clearing below, for Press to count repeated clicks. It is null when a drag
    // took the press away, so the next count restarts at 1.
    d.lastPress = d.pointerPress;
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
    d.pointerDrag = nullptr;
    d.eligibleForClick = false;
    d.dragging = false;
}

} // namespace engine
