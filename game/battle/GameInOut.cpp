/*
 * Turns the pointer state of successive frames into a click or a long click on a world object.
 * Click is a small state machine around downing: the press frame records the collider, the screen
 * point and a zeroed timer, and later frames end the press by movement, by time or by release.
 * Both results need a fresh raycast that still finds the collider of the press.
 */
#include "game/battle/GameInOut.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Input.h"
#include "game/battle/GameCamera.h"

// The first finger, else the mouse.
bool GameInOut::PointerThisFrame(engine::Vector3& screen, bool& began, bool& held, bool& ended) {
    if (engine::Input::touchCount() > 0) {
        engine::Touch t = engine::Input::GetTouch(0);
        screen = {t.position.x, t.position.y, 0};
        began = t.phase == engine::TouchPhase::Began;
        ended = t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled;
        // Held also covers the frame in which the touch begins, so Click has to test began first.
        held = !ended;
        return true;
    }
    screen = engine::Input::mousePosition();
    began = engine::Input::GetMouseButtonDown(0);
    ended = engine::Input::GetMouseButtonUp(0);
    held = engine::Input::GetMouseButton(0);
    return began || ended || held;
}

engine::GameObject* GameInOut::GuideGO() const {
    // The guide is kept as an id and resolved at each use. If it resolves to no game object the
    // result is null, and SameTarget then accepts any object.
    return dynamic_cast<engine::GameObject*>(engine::Object::Resolve(guide_));
}

void GameInOut::SetGuideGO(engine::GameObject* go) {
    guide_ = go ? go->id() : engine::ObjectId{};
}

bool GameInOut::ClickHasUI() {
    engine::EventSystem* events = engine::EventSystem::current();
    if (!events)
        return false;
    // A touch screen has no mouse pointer: ask about the finger the tap reads.
    if (engine::Input::touchCount() > 0)
        return events->IsPointerOverGameObject(engine::Input::GetTouch(0).fingerId);
    return events->IsPointerOverGameObject();
}

bool GameInOut::Cast(engine::Vector3 screen, engine::RaycastHit& hit) const {
    // The battle camera when the scene has one, so taps follow the rig.
    engine::Camera* camera = GameCamera::mainCam.get();
    if (!camera)
        camera = engine::Camera::main();
    if (!camera)
        return false;
    return engine::Physics::Raycast(camera->ScreenPointToRay(screen), hit, engine::Physics::kInfinity,
                                    objLayer);
}

// Colliders are compared by id, so no pointer from the press frame is followed. The guide must
// carry the hit collider itself; a collider on a child of it does not match.
bool GameInOut::SameTarget(engine::Vector3 screen) const {
    engine::RaycastHit again{};
    if (!Cast(screen, again) || !again.collider || again.collider->id() != hitCollider_)
        return false;
    engine::GameObject* guide = GuideGO();
    return !guide || again.collider->gameObject() == guide;
}

bool GameInOut::MovedTooFar(engine::Vector3 screen) const {
    float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    float dx = screen.x - lastTouchDown.x, dy = screen.y - lastTouchDown.y;
    // Compares squared distances, which avoids a root and scales with the screen diagonal. At 1920
    // x 1080 the limit is 0.1 * 4852800 * 0.0001, about 48.5, so roughly 7 pixels from the press
    // point.
    return dx * dx + dy * dy > ClickFaultTolerance * (w * w + h * h) * 0.0001f;
}

GameInOut::ETouchType GameInOut::Click() {
    engine::Vector3 screen;
    bool began = false, held = false, ended = false;
    bool any = PointerThisFrame(screen, began, held, ended);
    // The interface only blocks the start of a press; one already being tracked continues even if
    // the pointer slides over an element.
    if (!downing && (!any || ClickHasUI()))
        return ETouchType::None;
    if (began && !downing) {
        // Cleared first so that a press on empty space does not keep the previous target. Such a
        // press is still tracked but ends in None.
        hitObj_ = {};
        hitCollider_ = {};
        if (Cast(screen, hitObj_) && hitObj_.collider)
            hitCollider_ = hitObj_.collider->id();
        lastTouchDown = screen;
        downTime = 0;
        downing = true;
        return ETouchType::None;
    }
    if (!downing)
        return ETouchType::None;
    if (held && !ended) {
        // Unscaled time lets a long press complete while the game's time scale is zero.
        downTime += engine::Time::unscaledDeltaTime();
        // Moving too far drops the press for good: going back to the start point does not revive
        // it, only a new press does.
        if (MovedTooFar(screen)) {
            downing = false;
            return ETouchType::None;
        }
        // Fires while the pointer is still down. With held frames of 0.125 s the timer reads
        // 0.125, 0.25, then 0.375, so the third one passes 0.3. Clearing downing keeps the later
        // release from also counting as a click.
        if (downTime > LongClickTime) {
            downing = false;
            return SameTarget(screen) ? ETouchType::LongClick : ETouchType::None;
        }
        return ETouchType::None;
    }
    // Released.
    downing = false;
    if (!MovedTooFar(screen) && SameTarget(screen))
        return ETouchType::Click;
    return ETouchType::None;
}
