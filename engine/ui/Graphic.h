#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"

namespace engine {

template <typename C> class TypeBuilder;

class RectTransform;

// Something drawn in a canvas: its colour and whether pointer hit tests may land on it.
class Graphic : public Behaviour {
public:
    static void Reflect(TypeBuilder<Graphic>& t);

    void Awake() override;

    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool v) {
        if (raycastTarget_ != v)
            GameObject::UiChanged();
        raycastTarget_ = v;
    }
    RectTransform* rectTransform() const;
    bool TakesPointerHits() const override { return raycastTarget_; }

    // Set by selectables for their state colours (normal, pressed...); multiplies the colour.
    Color transitionTint() const { return transitionTint_; }
    void SetTransitionTint(Color c) { transitionTint_ = c; }
    // Set by toggles to show or hide their check mark without touching its colour.
    float rendererAlpha() const { return rendererAlpha_; }
    void SetRendererAlpha(float a) { rendererAlpha_ = a; }

    // Preferred size for layouts; 0 unless the graphic has a natural size.
    virtual float PreferredWidth() const { return 0; }
    virtual float PreferredHeight() const { return 0; }

private:
    Color color_ = Color::white();
    bool raycastTarget_ = true;
    Color transitionTint_ = Color::white();
    float rendererAlpha_ = 1;
};

} // namespace engine
