#pragma once
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Slider.h"

namespace engine {
template <typename C> class TypeBuilder;
}

// A slider with a second fill that trails the value: a bar that drops or grows shows the change sliding
// in behind it. The trailing fill is the first child of the fill's parent.
class SliderEasing : public engine::Slider {
public:
    static void Reflect(engine::TypeBuilder<SliderEasing>& t);
    static constexpr float kEaseTime = 1.2f;

    void OnEnable() override;
    void OnDestroy() override;

    engine::RectTransform* TrailingFill() const { return trailing_.get(); }
    // Where the trailing fill is drawn, 0..1 of the track.
    float TrailingValue() const { return trailingValue_; }

protected:
    // Without a callback the trailing fill jumps to the value; with one it follows over kEaseTime.
    void Set(float input, bool sendCallback) override;

private:
    void FindTrailingFill();
    void DrawTrailing(float n);

    engine::Ref<engine::RectTransform> trailing_;
    float trailingValue_ = 0;
    engine::Tween tween_;
};
