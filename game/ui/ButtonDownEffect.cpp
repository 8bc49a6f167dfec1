/*
 * Scales a button while it is held and plays its cue on release. An accepted press sets pressed_,
 * and the other pointer handlers act only while it is set, each going through ScaleTo so that one
 * tween at a time drives the scale.
 */
#include "game/ui/ButtonDownEffect.h"

#include "engine/template/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "game/audio/SoundHelper.h"

namespace {

const bool kRegistered = (engine::RegisterComponent<ButtonDownEffect>("ButtonDownEffect"), true);

} // namespace

void ButtonDownEffect::Reflect(engine::TypeBuilder<ButtonDownEffect>& t) {
    (void)kRegistered;
    t.Field("isPlaySound", &ButtonDownEffect::isPlaySound)
        .Field("isPlayPressSound", &ButtonDownEffect::isPlayPressSound)
        .Field("isZoomIn", &ButtonDownEffect::isZoomIn)
        .Field("zoomInScale", &ButtonDownEffect::zoomInScale)
        .Field("zoomOutScale", &ButtonDownEffect::zoomOutScale);
}

void ButtonDownEffect::Awake() {
    // The authored scale is the base for both directions: a rest scale of 2 with a zoom of 0.9
    // shrinks to 1.8.
    restScale_ = transform()->localScale();
    button_ = gameObject()->GetComponent<engine::Button>();
}

void ButtonDownEffect::OnDestroy() {
    tween_.Kill();
    if (engine::Button* b = button_.get())
        b->onClick.Clear();
}

engine::Vector3 ButtonDownEffect::TargetScale() const {
    const engine::Vector3& zoom = isZoomIn ? zoomInScale : zoomOutScale;
    return {zoom.x * restScale_.x, zoom.y * restScale_.y, zoom.z * restScale_.z};
}

void ButtonDownEffect::ScaleTo(engine::Vector3 scale) {
    tween_.Kill();
    // Unscaled: buttons of a paused game still answer.
    tween_ = engine::Tween::Scale(transform(), scale, kScaleTime).SetUpdate(true);
}

void ButtonDownEffect::OnPointerDown(engine::PointerEventData&) {
    engine::Button* b = button_.get();
    if (!b || !b->IsInteractable())
        return;
    pressed_ = true;
    ScaleTo(TargetScale());
    if (isZoomIn)
        transform()->SetAsLastSibling();
}

void ButtonDownEffect::OnPointerUp(engine::PointerEventData&) {
    // A release whose press was refused, as on a disabled button, neither scales nor sounds.
    if (!pressed_)
        return;
    pressed_ = false;
    ScaleTo(restScale_);
    if (isPlaySound && isPlayPressSound)
        SoundHelper::Button();
}

void ButtonDownEffect::OnPointerExit(engine::PointerEventData&) {
    // pressed_ stays set, so sliding back onto the button shows it held again.
    if (pressed_)
        ScaleTo(restScale_);
}

void ButtonDownEffect::OnPointerEnter(engine::PointerEventData&) {
    if (pressed_)
        ScaleTo(TargetScale());
}
