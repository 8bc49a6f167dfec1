/*
 * Lets the player pick a ground point while the battle stands still, then hands that point to a
 * callback. Show stores the callback, places the marker and sets the time scale to 0; Update moves
 * the marker while the pointer is down; OnPointerUp closes the chooser and casts. The cancel area
 * reports through OnCancel, which switches dragging off and on. Each way of closing goes through
 * Close, which restores the saved time scale.
 */
#include "game/battle/MoveSkill.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/template/Instantiate.h"
#include "engine/template/TypeRegistry.h"
#include "engine/ui/Input.h"
#include "game/battle/MoveSkillCancel.h"
#include "game/battle/RangeDrawer.h"

namespace {

const bool kRegistered = (engine::RegisterComponent<MoveSkill>("MoveSkill"), true);

// The function-local static is built on first use, so it doesn't depend on the initialization
// order of other files.
engine::Ref<MoveSkill>& CurrentRef() {
    static engine::Ref<MoveSkill> current;
    return current;
}

} // namespace

void MoveSkill::Reflect(engine::TypeBuilder<MoveSkill>& t) {
    (void)kRegistered;
    t.Field("rangeDrawerPrefab", &MoveSkill::rangeDrawerPrefab)
        .Field("moveSkillCancel", &MoveSkill::moveSkillCancel)
        .Field("minX", &MoveSkill::minX)
        .Field("maxX", &MoveSkill::maxX)
        .Field("minZ", &MoveSkill::minZ)
        .Field("maxZ", &MoveSkill::maxZ)
        .Field("startZ", &MoveSkill::startZ)
        .Field("initPosY", &MoveSkill::initPosY);
}

MoveSkill* MoveSkill::Current() {
    return CurrentRef().get();
}

void MoveSkill::Awake() {
    CurrentRef() = this;
}

void MoveSkill::OnDestroy() {
    // Another chooser may have registered itself in Awake before this one is destroyed, and its
    // entry must stay.
    if (CurrentRef().get() == this)
        CurrentRef().Reset();
    // A chooser that goes away while open must not leave the battle paused.
    if (showing_)
        engine::Time::SetTimeScale(timeScale);
    if (engine::GameObject* marker = rangeDrawer.get())
        engine::Destroy(marker);
}

void MoveSkill::Start() {
    EnsureMarker();
    // Show may run before the first Start; hiding the object then would close a choice that has
    // just been opened.
    if (!showing_)
        gameObject()->SetActive(false);
}

void MoveSkill::EnsureMarker() {
    if (rangeDrawer)
        return;
    engine::GameObject* marker = rangeDrawerPrefab.empty() ? nullptr : engine::Instantiate(rangeDrawerPrefab);
    if (!marker) {
        // Without its template the chooser still works; the marker is a plain ring.
        marker = engine::GameObject::Create("SkillRange");
        marker->AddComponent<engine::LineRenderer>()->SetLoop(true);
    }
    // A marker template with a circle drawer draws the reach itself.
    if (auto* drawer = marker->GetComponent<RangeDrawer>()) {
        drawer->Display(true);
    } else if (auto* ring = marker->GetComponentInChildren<engine::LineRenderer>(true);
               ring && ring->positionCount() == 0) {
        // Only a line without points gets the default circle, so a shape authored in the template
        // is kept. Local space makes the circle follow the marker's transform.
        ring->SetUseWorldSpace(false);
        ring->SetCircle(engine::Vector3::zero(), MARKER_RADIUS);
    }
    marker->SetActive(false);
    rangeDrawer = marker;
}

void MoveSkill::Show(std::function<void(engine::Vector3)> action) {
    moveEndAction = std::move(action);
    EnsureMarker();
    const bool wasShowing = showing_;
    showing_ = true;
    isTouchDown = false;
    isCancel = false;
    gameObject()->SetActive(true);
    if (engine::GameObject* marker = rangeDrawer.get())
        marker->SetActive(true);
    PlaceMarker(engine::Vector3(0, initPosY, startZ));
    if (MoveSkillCancel* cancel = moveSkillCancel.get()) {
        engine::Ref<MoveSkill> self(this);
        cancel->cancelAction = [self](bool c) {
            if (MoveSkill* m = self.get())
                m->OnCancel(c);
        };
    }
    // When Show is called on an open chooser the time scale is already 0; saving that value would
    // leave the battle paused after Close.
    if (!wasShowing) {
        timeScale = engine::Time::timeScale();
        engine::Time::SetTimeScale(0);
    }
}

void MoveSkill::OnCancel(bool cancel) {
    if (!showing_)
        return;
    isCancel = cancel;
    // Leaving the cancel area picks the drag up again only while the pointer is still held.
    isTouchDown = !cancel && PointerHeld();
}

bool MoveSkill::Cancel() {
    if (!showing_)
        return false;
    Close();
    return true;
}

void MoveSkill::OnPointerDown(engine::PointerEventData& /*eventData*/) {
    if (!showing_ || isCancel)
        return;
    isTouchDown = true;
}

void MoveSkill::OnPointerUp(engine::PointerEventData& /*eventData*/) {
    if (!showing_)
        return;
    // A lift with neither a drag nor a cancel behind it falls through and leaves the chooser open.
    if (isTouchDown) {
        isTouchDown = false;
        // Callback and point are copied before Close, which clears moveEndAction. The callback
        // runs last, so it sees the time scale restored and may call Show again without Close
        // undoing it.
        std::function<void(engine::Vector3)> action = isCancel ? nullptr : moveEndAction;
        const engine::Vector3 point = moveSkillPos;
        Close();
        if (action)
            action(point);
        return;
    }
    // Entering the cancel area has already cleared isTouchDown, so a lift there arrives here and
    // closes without a cast.
    if (isCancel)
        Close();
}

void MoveSkill::Update() {
    if (!showing_ || !isTouchDown)
        return;
    engine::Vector3 hit;
    // A pointer that misses the ground leaves the marker at its last point, and a lift then casts
    // there.
    isTouchPlane = ScreenToGround(PointerPosition(), hit);
    if (isTouchPlane)
        PlaceMarker(ClampToArea(hit));
}

void MoveSkill::Close() {
    isCancel = false;
    isTouchDown = false;
    showing_ = false;
    moveEndAction = nullptr;
    if (engine::GameObject* marker = rangeDrawer.get())
        marker->SetActive(false);
    gameObject()->SetActive(false);
    engine::Time::SetTimeScale(timeScale);
}

void MoveSkill::PlaceMarker(engine::Vector3 p) {
    moveSkillPos = p;
    if (engine::GameObject* marker = rangeDrawer.get())
        marker->transform()->SetPosition(p);
}

// With the default limits (5, 0, -40) becomes (2, 0.1, -35). std::clamp needs each minimum to be
// no greater than its maximum.
engine::Vector3 MoveSkill::ClampToArea(engine::Vector3 p) const {
    return engine::Vector3(std::clamp(p.x, minX, maxX), initPosY, std::clamp(p.z, minZ, maxZ));
}

bool MoveSkill::ScreenToGround(engine::Vector2 screen, engine::Vector3& hit) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam)
        return false;
    const engine::Ray ray = cam->ScreenPointToRay(engine::Vector3(screen.x, screen.y, 0));
    const engine::Vector3 d = ray.direction;
    // A ray almost parallel to the ground would divide by nearly zero.
    if (std::fabs(d.y) < 1e-6f)
        return false;
    // Solves origin.y + t * d.y = 0 for the ground plane y = 0: from height 10 with d.y = -0.5, t
    // is 20. A negative t lies behind the ray's origin, and hit is left untouched.
    const float t = -ray.origin.y / d.y;
    if (t < 0)
        return false;
    hit = ray.GetPoint(t);
    return true;
}

bool MoveSkill::PointerHeld() {
    return engine::Input::touchCount() > 0 || engine::Input::GetMouseButton(0);
}

engine::Vector2 MoveSkill::PointerPosition() {
    if (engine::Input::touchCount() > 0)
        return engine::Input::GetTouch(0).position;
    const engine::Vector3 m = engine::Input::mousePosition();
    return engine::Vector2(m.x, m.y);
}
