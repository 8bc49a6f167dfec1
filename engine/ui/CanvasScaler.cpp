#include "engine/ui/CanvasScaler.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"

namespace engine {

// A new scale moves every rectangle on the canvas under the pointer.
void CanvasScaler::SetUiScaleMode(ScaleMode m) {
    mode_ = m;
    GameObject::UiChanged();
}

void CanvasScaler::SetScaleFactor(float f) {
    constantScale_ = f > 0 ? f : 1.0f;
    GameObject::UiChanged();
}

void CanvasScaler::SetReferenceResolution(Vector2 r) {
    // A zero side would divide by zero; keep the last usable resolution.
    if (r.x > 0 && r.y > 0)
        referenceResolution_ = r;
    GameObject::UiChanged();
}

void CanvasScaler::SetMatchWidthOrHeight(float m) {
    match_ = Mathf::Clamp01(m);
    GameObject::UiChanged();
}

float CanvasScaler::ComputeScaleFactor(float w, float h) const {
    if (mode_ == ScaleMode::ConstantPixelSize)
        return constantScale_;
    if (w <= 0 || h <= 0)
        return 1;
    float logW = std::log2(w / referenceResolution_.x);
    float logH = std::log2(h / referenceResolution_.y);
    return std::pow(2.0f, logW + (logH - logW) * match_);
}

} // namespace engine
