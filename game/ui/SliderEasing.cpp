#include "game/ui/SliderEasing.h"

#include "engine/template/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

const bool kRegistered = (engine::RegisterComponent<SliderEasing>("SliderEasing"), true);

} // namespace

void SliderEasing::Reflect(engine::TypeBuilder<SliderEasing>& t) {
    (void)kRegistered;
    t.Base<engine::Slider>();
}

void SliderEasing::OnEnable() {
    Slider::OnEnable();
    FindTrailingFill();
    // A bar shown with no change under way starts with the trailing fill at its value, so the first drop
    // slides down from there instead of rising from empty.
    DrawTrailing(tween_.IsPlaying() ? trailingValue_ : normalizedValue());
}

void SliderEasing::OnDestroy() {
    tween_.Kill();
    Slider::OnDestroy();
}

void SliderEasing::FindTrailingFill() {
    trailing_.Reset();
    engine::RectTransform* fill = fillRect();
    engine::Transform* area = fill ? fill->transform()->parent() : nullptr;
    if (!area || area->childCount() == 0)
        return;
    engine::Transform* first = area->GetChild(0);
    // A fill area whose only child is the fill itself has no trailing fill.
    if (first == fill->transform())
        return;
    trailing_ = engine::RectTransform::Of(first->gameObject());
}

void SliderEasing::Set(float input, bool sendCallback) {
    Slider::Set(input, sendCallback);
    FindTrailingFill();
    tween_.Kill();
    const float target = normalizedValue();
    if (!sendCallback) {
        DrawTrailing(target);
        return;
    }
    engine::Ref<SliderEasing> self(this);
    tween_ = engine::Tween::To([self] { return self ? self->trailingValue_ : 0.0f; },
                               [self](float n) {
                                   if (SliderEasing* s = self.get())
                                       s->DrawTrailing(n);
                               },
                               target, kEaseTime, this);
}

void SliderEasing::DrawTrailing(float n) {
    trailingValue_ = n;
    engine::RectTransform* t = trailing_.get();
    if (!t)
        return;
    // Drawn the way the slider draws its own fill.
    const bool horizontalAxis =
        direction() == Direction::LeftToRight || direction() == Direction::RightToLeft;
    const bool reversed = direction() == Direction::RightToLeft || direction() == Direction::TopToBottom;
    engine::Vector2 aMin = engine::Vector2::zero(), aMax = engine::Vector2::one();
    auto setAxis = [horizontalAxis](engine::Vector2& v, float x) { (horizontalAxis ? v.x : v.y) = x; };
    engine::Image* image = t->GetComponent<engine::Image>();
    if (image && image->type() == engine::Image::Type::Filled)
        image->SetFillAmount(n);
    else if (reversed)
        setAxis(aMin, 1 - n);
    else
        setAxis(aMax, n);
    t->SetAnchorMin(aMin);
    t->SetAnchorMax(aMax);
}
