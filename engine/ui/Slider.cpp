/*
 * Holds a number between two limits and shows it through the anchors of a fill and a handle.
 * UpdateDrag turns the pointer's place on the track into a fraction, and SetNormalizedValue turns
 * that into a value. Set is where a value is clamped, stored, drawn and announced, in that order,
 * so listeners find the visuals up to date.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

float Slider::ClampValue(float v) const {
    // The limits may be given in either order.
    float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
    v = Mathf::Clamp(v, lo, hi);
    if (wholeNumbers_)
        v = std::round(v);
    return v;
}

// Clamped again on reading, so the result obeys the limits even if the field was not written
// through Set.
float Slider::value() const {
    return ClampValue(value_);
}

void Slider::Set(float v, bool notify) {
    float next = ClampValue(v);
    // Compared after clamping: asking for 15 when the value is already at a maximum of 10 raises
    // no event.
    if (next == value_)
        return;
    value_ = next;
    UpdateVisuals();
    if (notify)
        onValueChanged.Invoke(value_);
}

void Slider::SetMinValue(float v) {
    minValue_ = v;
    Set(value_, true);
    // Set returns early when the value is unchanged, yet its fraction may shift: 5 in a range of 0
    // to 10 sits halfway, but at the very start once the minimum is 5.
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    maxValue_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool v) {
    wholeNumbers_ = v;
    Set(value_, true);
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    if (minValue_ == maxValue_)
        return 0;
    return Mathf::InverseLerp(minValue_, maxValue_, value());
}

void Slider::SetNormalizedValue(float n) {
    SetValue(Mathf::Lerp(minValue_, maxValue_, n));
}

void Slider::SetDirection(Direction d) {
    direction_ = d;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* r) {
    fillRect_ = r;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* r) {
    handleRect_ = r;
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    float n = normalizedValue();
    int axis = AxisIndex();
    auto setAxis = [axis](Vector2& v, float x) { (axis == 0 ? v.x : v.y) = x; };
    if (RectTransform* fill = fillRect_.get()) {
        Vector2 aMin = Vector2::zero(), aMax = Vector2::one();
        Image* image = fill->GetComponent<Image>();
        if (image && image->type() == Image::Type::Filled) {
            // A filled image keeps its full rectangle and is cut by its fill amount, so the
            // anchors stay at 0 and 1.
            image->SetFillAmount(n);
        } else if (Reversed()) {
            // At 0.3 a reversed fill covers 0.7 to 1, a normal one 0 to 0.3.
            setAxis(aMin, 1 - n);
        } else {
            setAxis(aMax, n);
        }
        fill->SetAnchorMin(aMin);
        fill->SetAnchorMax(aMax);
    }
    if (RectTransform* handle = handleRect_.get()) {
        Vector2 aMin = Vector2::zero(), aMax = Vector2::one();
        float at = Reversed() ? 1 - n : n;
        // Both anchors meet at one point along the axis, while across it the handle's anchors span
        // the whole parent.
        setAxis(aMin, at);
        setAxis(aMax, at);
        handle->SetAnchorMin(aMin);
        handle->SetAnchorMax(aMax);
    }
}

void Slider::UpdateDrag(const PointerEventData& e) {
    // The track is the handle's (or else the fill's) parent; without either, the slider itself.
    RectTransform* track = nullptr;
    if (RectTransform* h = handleRect_.get())
        track = h->parentRect();
    if (!track)
        if (RectTransform* f = fillRect_.get())
            track = f->parentRect();
    if (!track)
        track = GetComponent<RectTransform>();
    Vector2 local;
    if (!track || !RectTransformUtility::ScreenPointToLocalPointInRectangle(track, e.position, local))
        return;
    Rect r = track->rect();
    int axis = AxisIndex();
    float size = axis == 0 ? r.width : r.height;
    if (size <= 0)
        return;
    // Local units start at the pivot, so the track's own edge is subtracted: on a track 200 wide
    // starting at -100, a local x of 50 gives 150 / 200 = 0.75.
    float t = Mathf::Clamp01(((axis == 0 ? local.x : local.y) - (axis == 0 ? r.x : r.y)) / size);
    // Mirrored in the same way as in UpdateVisuals, so the handle lands under the pointer.
    SetNormalizedValue(Reversed() ? 1 - t : t);
}

// The value jumps to the pressed place at once, without waiting for a drag.
void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (e.button == PointerEventData::InputButton::Left && IsInteractable())
        UpdateDrag(e);
}

void Slider::OnDrag(PointerEventData& e) {
    if (e.button == PointerEventData::InputButton::Left && isActiveAndEnabled() && IsInteractable())
        UpdateDrag(e);
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) {
    // Without a threshold, even a small movement of the pointer adjusts the value.
    e.useDragThreshold = false;
}

} // namespace engine
