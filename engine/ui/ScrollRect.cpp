/*
 * Scrolls a content rectangle behind a viewport by changing its anchored position. Drags, the
 * wheel and the normalised setters move it at once, while LateUpdate adds inertia and spring-back.
 * UpdateBounds measures both rectangles in the viewport's local units, and CalculateOffset turns
 * that into the correction needed at the edges. The last seen position is shared state: LateUpdate
 * derives the drag velocity from it and NotifyIfMoved detects movement with it, so the velocity
 * must be worked out before NotifyIfMoved overwrites it.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

namespace {
// Axis 0 is x and 1 is y, so the code below can treat both directions in one loop.
float& At(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float At(const Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
} // namespace

void ScrollRect::Awake() {
    RectTransform::Of(gameObject());
}

// Forgets the last seen position, so content moved by other code while this was disabled is a new
// starting point, neither reported nor turned into drag velocity.
void ScrollRect::OnEnable() {
    hasPrev_ = false;
}

// Ending the drag here makes OnDrag ignore further events until a new drag begins.
void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = {};
}

RectTransform* ScrollRect::viewport() const {
    if (RectTransform* v = viewport_.get())
        return v;
    return GetComponent<RectTransform>();
}

void ScrollRect::UpdateBounds(Bounds2& view, Bounds2& content) const {
    RectTransform* vp = viewport();
    RectTransform* c = content_.get();
    view = {};
    content = {};
    if (!vp)
        return;
    Rect vr = vp->rect();
    view = {vr.min(), vr.max()};
    if (!c) {
        content = view;
        return;
    }
    // Content corners in the viewport's local units.
    auto corners = c->GetWorldCorners();
    // Starts inside out so that the first corner sets both ends. Taking in each corner gives an
    // upright box even when the content is rotated against the viewport.
    Vector2 lo{Mathf::Infinity, Mathf::Infinity}, hi{Mathf::NegativeInfinity, Mathf::NegativeInfinity};
    for (const Vector3& w : corners) {
        Vector2 local;
        if (!vp->CanvasToLocal(Vector2{w.x, w.y}, local))
            local = Vector2{w.x, w.y};
        lo = Vector2::Min(lo, local);
        hi = Vector2::Max(hi, local);
    }
    content = {lo, hi};
    // Content smaller than the view is treated as view-sized, growing away from its pivot, so that clamping
    // holds it at the edge its pivot names (top for a list pivoted at its top).
    Vector2 pivot = c->pivot();
    // For a view from 0 to 100 and content from 40 to 100 with its pivot at the top (1), the
    // excess of 40 all goes below: the content counts as 0 to 100 and needs no correction.
    for (int axis = 0; axis < 2; ++axis) {
        float excess = At(view.size(), axis) - At(content.size(), axis);
        if (excess > 0) {
            float p = At(pivot, axis);
            At(content.min, axis) -= excess * p;
            At(content.max, axis) += excess * (1 - p);
        }
    }
}

// Works on the bounds at the content's present place, shifted by delta. With a view of 0 to 100
// and content of -50 to 150, a delta of 60 would put the lower edge at 10, so the offset is -10.
// The padding in UpdateBounds makes the content at least as large as the view, so only one edge
// can leave a gap. The small slack keeps rounding errors from counting as overshoot.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType_ == MovementType::Unrestricted)
        return offset;
    Bounds2 view, content;
    UpdateBounds(view, content);
    bool enabledAxis[2] = {horizontal_, vertical_};
    for (int axis = 0; axis < 2; ++axis) {
        if (!enabledAxis[axis])
            continue;
        float mn = At(content.min, axis) + At(delta, axis);
        float mx = At(content.max, axis) + At(delta, axis);
        float vmin = At(view.min, axis), vmax = At(view.max, axis);
        if (mn > vmin + 0.001f)
            At(offset, axis) = vmin - mn;
        else if (mx < vmax - 0.001f)
            At(offset, axis) = vmax - mx;
    }
    return offset;
}

// Holds the coordinate of a switched-off axis. SetNormalizedOnAxis writes to the content directly,
// so it can still move such an axis.
void ScrollRect::SetContentAnchoredPosition(Vector2 p) {
    RectTransform* c = content_.get();
    if (!c)
        return;
    Vector2 cur = c->anchoredPosition();
    if (!horizontal_)
        p.x = cur.x;
    if (!vertical_)
        p.y = cur.y;
    if (p != cur)
        c->SetAnchoredPosition(p);
}

// Content of -50 to 150 in a view of 0 to 100 has a range of 100 and gives 0.5. The result is not
// clamped: an elastic pull past an edge reads below 0 or above 1.
float ScrollRect::NormalizedOnAxis(int axis) const {
    Bounds2 view, content;
    UpdateBounds(view, content);
    float range = At(content.size(), axis) - At(view.size(), axis);
    // With nothing to scroll, this avoids dividing by a range near zero.
    if (range <= 0.001f)
        return At(view.min, axis) > At(content.min, axis) ? 1.0f : 0.0f;
    return (At(view.min, axis) - At(content.min, axis)) / range;
}

void ScrollRect::SetNormalizedOnAxis(float value, int axis) {
    RectTransform* c = content_.get();
    if (!c)
        return;
    Bounds2 view, content;
    UpdateBounds(view, content);
    float range = At(content.size(), axis) - At(view.size(), axis);
    if (range <= 0)
        return;
    // Records the starting place, so that NotifyIfMoved below can see this move even before the
    // first LateUpdate.
    if (!hasPrev_) {
        prevPosition_ = c->anchoredPosition();
        hasPrev_ = true;
    }
    // Value 1 with a view starting at 0 and a range of 100 puts the content's lower edge at -100,
    // which brings its upper edge level with the view's.
    float target = At(view.min, axis) - value * range;
    float delta = target - At(content.min, axis);
    // Content moves in its parent's units; the viewport's local units match them unless scaled apart.
    Vector2 ap = c->anchoredPosition();
    At(ap, axis) += delta;
    c->SetAnchoredPosition(ap);
    velocity_ = {};
    NotifyIfMoved();
}

Vector2 ScrollRect::normalizedPosition() const {
    return {horizontalNormalizedPosition(), verticalNormalizedPosition()};
}
// The axes are set one after the other and each can raise the event, so a listener may first see
// the new x with the old y.
void ScrollRect::SetNormalizedPosition(Vector2 p) {
    SetNormalizedOnAxis(p.x, 0);
    SetNormalizedOnAxis(p.y, 1);
}
float ScrollRect::horizontalNormalizedPosition() const {
    return NormalizedOnAxis(0);
}
void ScrollRect::SetHorizontalNormalizedPosition(float v) {
    SetNormalizedOnAxis(v, 0);
}
float ScrollRect::verticalNormalizedPosition() const {
    return NormalizedOnAxis(1);
}
void ScrollRect::SetVerticalNormalizedPosition(float v) {
    SetNormalizedOnAxis(v, 1);
}

// Gives the part of an overshoot that is shown. The resistance grows with the pull, and the result
// approaches viewSize: 100 past the edge of a 100-unit view shows about 35.5.
float ScrollRect::RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0)
        return 0;
    float a = std::fabs(overStretching);
    return (1 - 1 / (a * 0.55f / viewSize + 1)) * viewSize * Mathf::Sign(overStretching);
}

// Ends inertia before any drag has begun. Content outside its limits still springs back, since
// LateUpdate acts on the offset as well as on the velocity.
void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
    if (e.button == PointerEventData::InputButton::Left)
        velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !content_)
        return;
    // Done before the start position is read, so the drag is measured from content that has been
    // laid out.
    if (RectTransform* c = content_.get())
        LayoutRebuilder::ForceRebuildLayoutImmediate(c);
    // From where the finger went down, so the content stays under it instead of losing the threshold.
    pointerStartLocal_ = {};
    RectTransformUtility::ScreenPointToLocalPointInRectangle(viewport(), e.pressPosition, pointerStartLocal_);
    contentStartPosition_ = content_->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || e.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !content_)
        return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewport(), e.position, local))
        return;
    Vector2 pointerDelta = local - pointerStartLocal_;
    // Measured from the start of the drag and not from the last event, so errors do not add up and
    // a pull past the edge undoes itself as the pointer returns.
    Vector2 position = contentStartPosition_ + pointerDelta;
    Vector2 offset = CalculateOffset(position - content_->anchoredPosition());
    position += offset;
    // Adding the offset put the content exactly at its edge; this gives back the damped part. An
    // offset of -100 in a 100-unit view leaves it about 35.5 past the edge.
    if (movementType_ == MovementType::Elastic) {
        Bounds2 view, content;
        UpdateBounds(view, content);
        for (int axis = 0; axis < 2; ++axis)
            if (At(offset, axis) != 0)
                At(position, axis) -= RubberDelta(At(offset, axis), At(view.size(), axis));
    }
    SetContentAnchoredPosition(position);
}

// The velocity is kept, so LateUpdate can carry the content on after release.
void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (e.button == PointerEventData::InputButton::Left)
        dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!isActiveAndEnabled() || !content_)
        return;
    Vector2 delta = e.scrollDelta;
    // Wheel up shows what is above: the content moves down.
    delta.y *= -1;
    // With one axis enabled, the larger wheel component drives it, so a sideways wheel also moves
    // a vertical list.
    if (vertical_ && !horizontal_) {
        if (std::fabs(delta.x) > std::fabs(delta.y))
            delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal_ && !vertical_) {
        if (std::fabs(delta.y) > std::fabs(delta.x))
            delta.x = delta.y;
        delta.y = 0;
    }
    Vector2 position = content_->anchoredPosition() + delta * scrollSensitivity_;
    // Elastic movement is not limited here; LateUpdate pulls any overshoot back.
    if (movementType_ == MovementType::Clamped)
        position += CalculateOffset(position - content_->anchoredPosition());
    SetContentAnchoredPosition(position);
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content_.get();
    if (!c)
        return;
    float dt = Time::unscaledDeltaTime();
    Vector2 offset = CalculateOffset(Vector2{});
    if (!dragging_ && dt > 0 && (offset != Vector2{} || velocity_ != Vector2{})) {
        Vector2 position = c->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            // Past an edge the spring takes over from inertia on that axis, and it works even with
            // inertia switched off.
            if (movementType_ == MovementType::Elastic && At(offset, axis) != 0) {
                float speed = At(velocity_, axis);
                float smooth = elasticity_;
                At(position, axis) = Mathf::SmoothDamp(
                    At(position, axis), At(position, axis) + At(offset, axis), speed, smooth, dt);
                if (std::fabs(speed) < 1)
                    speed = 0;
                At(velocity_, axis) = speed;
            } else if (inertia_) {
                // The power makes the slowdown independent of frame rate: at a rate of 0.135, a
                // speed of 1000 falls to 135 after one second however it is divided. Such decay
                // would not reach zero by itself for a long time, hence the cut-off below 1.
                At(velocity_, axis) *= std::pow(decelerationRate_, dt);
                if (std::fabs(At(velocity_, axis)) < 1)
                    At(velocity_, axis) = 0;
                At(position, axis) += At(velocity_, axis) * dt;
            } else {
                At(velocity_, axis) = 0;
            }
        }
        if (movementType_ == MovementType::Clamped) {
            Vector2 cur = c->anchoredPosition();
            position += CalculateOffset(position - cur);
        }
        SetContentAnchoredPosition(position);
    }
    // Blends in a tenth of the new speed per hundredth of a second, so a release uses the speed of
    // the last several frames and not of a single jerky one.
    if (dragging_ && inertia_ && dt > 0 && hasPrev_) {
        Vector2 newVelocity = (c->anchoredPosition() - prevPosition_) / dt;
        velocity_ = Vector2::Lerp(velocity_, newVelocity, dt * 10);
    }
    NotifyIfMoved();
}

void ScrollRect::NotifyIfMoved() {
    RectTransform* c = content_.get();
    if (!c)
        return;
    Vector2 now = c->anchoredPosition();
    bool moved = hasPrev_ && now != prevPosition_;
    // Stored before the event is raised, so a listener that moves the content again does not cause
    // this move to be reported twice.
    prevPosition_ = now;
    hasPrev_ = true;
    if (moved)
        onValueChanged.Invoke(normalizedPosition());
}

} // namespace engine
