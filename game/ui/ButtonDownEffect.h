/*
 * Declares a behaviour that turns pointer events into a held and a resting scale. The authored
 * fields choose the direction, size and sound, while the private state remembers the resting scale
 * and whether a press is under way between events.
 */
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventHandlers.h"

namespace engine {
class Button;
template <typename C> class TypeBuilder;
} // namespace engine

// The press feel of a button: it grows (or shrinks) while held and springs back on release, with the
// button cue.
class ButtonDownEffect : public engine::Behaviour,
                         public engine::IPointerDownHandler,
                         public engine::IPointerUpHandler,
                         public engine::IPointerExitHandler,
                         public engine::IPointerEnterHandler {
public:
    static void Reflect(engine::TypeBuilder<ButtonDownEffect>& t);
    static constexpr float kScaleTime = 0.1f;

    // The cue needs both this and isPlayPressSound.
    bool isPlaySound = true;
    bool isPlayPressSound = true;
    bool isZoomIn = false;
    // Factors on the resting scale, per axis, not absolute sizes; isZoomIn picks this one over
    // zoomOutScale.
    engine::Vector3 zoomInScale{1.5f, 1.5f, 1.5f};
    engine::Vector3 zoomOutScale{0.9f, 0.9f, 0.9f};

    void Awake() override;
    void OnDestroy() override;

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnPointerExit(engine::PointerEventData& eventData) override;
    void OnPointerEnter(engine::PointerEventData& eventData) override;

    engine::Vector3 RestScale() const { return restScale_; }
    bool Pressed() const { return pressed_; }

private:
    engine::Vector3 TargetScale() const;
    void ScaleTo(engine::Vector3 scale);

    // Holds ones until Awake reads the object's real scale.
    engine::Vector3 restScale_{1, 1, 1};
    engine::Ref<engine::Button> button_;
    // True from an accepted press until the release, even while the pointer is off the button.
    bool pressed_ = false;
    engine::Tween tween_;
};
